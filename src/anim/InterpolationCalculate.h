#pragma once
// Curve fitting for UI motion: Newton's divided-difference polynomial through points (the
// reward coins bend their path through three points).
#include <functional>
#include <vector>

#include "engine/math/Vector2.h"

namespace game {

class InterpolationCalculate {
public:
    struct Curve {
        engine::Vector2 beginPoint;
        engine::Vector2 endPoint;
        std::function<engine::Vector2(float)> func;
        engine::Vector2 GetPoint(float t) const { return func ? func(t) : beginPoint; }
    };

    // x -> the interpolation polynomial through the points, in their order; 0 for no points.
    static std::function<float(float)> NewtonInterpolation(std::vector<engine::Vector2> points);
    // f[x_0 .. x_n]; a repeated x where it would divide gives 0.
    static float DifferenceQuotient(const std::vector<engine::Vector2>& points);
};

}  // namespace game
