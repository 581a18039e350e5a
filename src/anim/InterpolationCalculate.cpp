#include "anim/InterpolationCalculate.h"

namespace game {

using engine::Vector2;

namespace {

// The divided differences f[x_0 .. x_i] for every i, from one table (the plain recursion
// would revisit the same sub-ranges exponentially often).
std::vector<float> LeadingQuotients(const std::vector<Vector2>& p) {
    std::vector<float> row(p.size()), leading;
    for (size_t i = 0; i < p.size(); ++i) row[i] = p[i].y;  // f[x_i]
    if (!p.empty()) leading.push_back(row[0]);
    for (size_t span = 1; span < p.size(); ++span) {
        // row[i] becomes f[x_i .. x_{i+span}].
        for (size_t i = 0; i + span < p.size(); ++i) {
            const float dx = p[i].x - p[i + span].x;
            row[i] = dx == 0 ? 0.0f : (row[i] - row[i + 1]) / dx;
        }
        leading.push_back(row[0]);
    }
    return leading;
}

}  // namespace

float InterpolationCalculate::DifferenceQuotient(const std::vector<Vector2>& points) {
    if (points.empty()) return 0;
    return LeadingQuotients(points).back();
}

std::function<float(float)> InterpolationCalculate::NewtonInterpolation(std::vector<Vector2> points) {
    if (points.empty()) return [](float) { return 0.0f; };
    std::vector<float> coefficients = LeadingQuotients(points);
    return [points = std::move(points), coefficients = std::move(coefficients)](float x) {
        float y = points[0].y;
        float product = 1;
        for (size_t i = 1; i < points.size(); ++i) {
            product *= x - points[i - 1].x;
            y += product * coefficients[i];
        }
        return y;
    };
}

}  // namespace game
