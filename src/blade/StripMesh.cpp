/*
 * Turns the points of a stroke into vertices, indices and box placements, without any state
 * between calls. The vertex functions fix an order of corners per point, and the index functions
 * rely on that order without seeing the vertices, so the two must change together. Width
 * directions for both strips come from UnitAcross, and TurnsOver then decides past the first point
 * whether they are negated.
 */
#include "blade/StripMesh.h"

#include <cmath>

#include "engine/math/Mathf.h"

using engine::Vector2;
using engine::Vector3;

namespace game::strip {

namespace {

// (1, -x / y, 0) normalised, written as ±(y, -x, 0) / |(x, y)| so that a tiny y cannot
// overflow the division.
Vector3 UnitAcross(float x, float y) {
    // For (3, 4) the length is 5 and s is 0.2, giving (0.8, -0.6, 0); for (3, -4) it gives (0.8,
    // 0.6, 0), so x does not come out negative. Callers must handle y = 0 themselves, as (0, 0)
    // would divide by zero.
    const float len = std::sqrt(x * x + y * y);
    const float s = (y > 0 ? 1.0f : -1.0f) / len;
    return {y * s, -x * s, 0};
}

Vector3 Across(Vector3 d, VerDir kind) {
    return kind == VerDir::Knife ? KnifeVerDir(d) : LineVerDir(d);
}

// Direction of the stroke at point i > 0: the sum of the segments around an inner point, the
// incoming segment at the last one.
Vector3 DirectionAt(std::span<const Vector3> p, size_t i) {
    // The sum equals p[i + 1] - p[i - 1]. Its length does not matter, because the width functions
    // return unit vectors.
    if (i + 1 < p.size()) return (p[i] - p[i - 1]) + (p[i + 1] - p[i]);
    return (p[i] - p[i - 1]).normalized();
}

// Keeps the width on one side of a stroke that rises and falls.
bool TurnsOver(Vector3 d) {
    // UnitAcross points down for a rising (1, 1) and up for a falling (1, -1). Negating only the
    // rising case makes both point up. A vertical stroke gets (1, 0, 0) either way and needs no
    // turn.
    return d.x != 0 && d.y > 0;
}

// The corners must be given in order around the quad, since it is split along the diagonal from a
// to c.
void AddQuad(std::vector<int>& tris, int a, int b, int c, int d) {
    tris.insert(tris.end(), {a, b, c, a, c, d});
}

}  // namespace

Vector3 LineVerDir(Vector3 d) {
    // Two equal neighbouring points also end here, which keeps a zero vector away from UnitAcross.
    if (d.y == 0) return {0, 1, 0};
    return UnitAcross(d.x, d.y);
}

Vector3 KnifeVerDir(Vector3 d) {
    // Normalising first makes the tolerance independent of length: (1000, 0.005) has a normalised
    // y of about 0.000005 and counts as horizontal.
    const Vector3 n = d.normalized();
    if (std::fabs(n.y) <= 0.00001f) return {0, 1, 0};
    return UnitAcross(n.x, n.y);
}

void ClosedStripVertices(std::span<const Vector3> points, Vector3 origin, Vector3 zAxis, float halfWidth,
                         VerDir verDir, std::vector<Vector3>& vertices) {
    vertices.clear();
    if (points.size() < 2) return;
    vertices.reserve(4 * points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3 p = points[i] - origin;
        Vector3 g;
        if (i == 0) {
            g = Across(points[1] - points[0], verDir);
        } else {
            const Vector3 d = DirectionAt(points, i);
            g = Across(d, verDir);
            if (TurnsOver(d)) g = -g;
        }
        g = g * halfWidth;
        // Point i owns vertices 4i to 4i + 3 in this order, which ClosedStripIndices takes for
        // granted.
        vertices.insert(vertices.end(), {p + g - zAxis, p + g + zAxis, p - g + zAxis, p - g - zAxis});
    }
}

size_t ClosedStripIndexCount(size_t pointCount) {
    // Three points give 6 + 72 = 78. The test also keeps the unsigned subtraction from wrapping at
    // zero points.
    return pointCount < 2 ? 0 : 6 + 36 * (pointCount - 1);
}

void ClosedStripIndices(size_t pointCount, std::vector<int>& indices) {
    indices.clear();
    if (pointCount < 2) return;
    indices.reserve(ClosedStripIndexCount(pointCount));
    AddQuad(indices, 0, 3, 2, 1);
    for (size_t i = 1; i < pointCount; ++i) {
        // k is the first corner of this point and j that of the previous one: for i = 2 the box
        // joins vertices 4 to 7 with 8 to 11.
        const int k = int(4 * i);
        const int j = k - 4;
        AddQuad(indices, j, j + 3, j + 2, j + 1);      // the previous cap again
        AddQuad(indices, j + 1, j + 2, k + 2, k + 1);  // +z side
        AddQuad(indices, k, k + 1, k + 2, k + 3);      // the new cap
        AddQuad(indices, j, k, k + 3, j + 3);          // -z side
        AddQuad(indices, j, j + 1, k + 1, k);          // +g side
        AddQuad(indices, j + 2, j + 3, k + 3, k + 2);  // -g side
    }
}

void BuildClosedStrip(std::span<const Vector3> points, Vector3 origin, Vector3 zAxis, float halfWidth,
                      VerDir verDir, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    ClosedStripVertices(points, origin, zAxis, halfWidth, verDir, vertices);
    ClosedStripIndices(points.size(), indices);
}

void FlatStripVertices(std::span<const Vector3> points, Vector3 origin, float width,
                       const engine::AnimationCurve& widthCurve, std::vector<Vector3>& vertices,
                       std::vector<Vector2>& uvs) {
    vertices.clear();
    uvs.clear();
    if (points.size() < 2) return;
    vertices.reserve(2 * points.size());
    uvs.reserve(2 * points.size());
    auto widthAt = [&](float t) {
        return (widthCurve.length() == 0 ? 1.0f : widthCurve.Evaluate(t)) * width;
    };
    // The whole length is needed before the first share of it can be computed, hence two passes.
    // Segments of 1 and 3 give t = 0.25 and 1.
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).magnitude();

    const Vector3 g0 = LineVerDir(points[1] - points[0]) * widthAt(0);
    const Vector3 p0 = points[0] - origin;
    vertices.insert(vertices.end(), {p0 - g0, p0 + g0});
    uvs.insert(uvs.end(), {Vector2{0, 1}, Vector2{0, 0}});

    float run = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        run += (points[i] - points[i - 1]).magnitude();
        // If all points coincide the length is zero, and t is set to 1 instead of dividing by it.
        const float t = length > 0 ? run / length : 1.0f;
        const Vector3 d = DirectionAt(points, i);
        Vector3 g = LineVerDir(d);
        if (TurnsOver(d)) g = -g;
        g = g * widthAt(t);
        const Vector3 p = points[i] - origin;
        vertices.insert(vertices.end(), {p + g, p - g});
        uvs.insert(uvs.end(), {Vector2{t, 1}, Vector2{t, 0}});
    }
}

size_t FlatStripIndexCount(size_t pointCount) {
    return pointCount < 2 ? 0 : 6 * (pointCount - 1);
}

void FlatStripIndices(size_t pointCount, std::vector<int>& indices) {
    indices.clear();
    indices.reserve(FlatStripIndexCount(pointCount));
    for (size_t i = 1; i < pointCount; ++i) {
        const int k = int(2 * i);
        // For i = 1 these are the triangles 1, 0, 2 and 1, 2, 3, which share the edge from 1 to 2.
        indices.insert(indices.end(), {k - 1, k - 2, k, k - 1, k, k + 1});
    }
}

void BuildFlatStrip(std::span<const Vector3> points, Vector3 origin, float width,
                    const engine::AnimationCurve& widthCurve, std::vector<Vector3>& vertices,
                    std::vector<int>& indices, std::vector<Vector2>& uvs) {
    FlatStripVertices(points, origin, width, widthCurve, vertices, uvs);
    FlatStripIndices(points.size(), indices);
}

bool LayoutKnifeBoxes(std::span<const Vector3> points, float sliceColX, float sliceColY,
                      std::array<KnifeBox, 3>& out) {
    const size_t n = points.size();
    if (n < 2) return false;
    // Ten points give samples 0, 3, 6 and 9. Two points give 0, 0, 1 and 1, so the middle box
    // spans the stroke and the outer two have no length.
    const Vector3 s[4] = {points[0], points[n / 3], points[(2 * n) / 3], points[n - 1]};
    for (int i = 0; i < 3; ++i) {
        const Vector3 v = s[i] - s[i + 1];
        out[size_t(i)].position = (s[i] + s[i + 1]) / 2.0f;
        out[size_t(i)].localScale = {sliceColX, v.magnitude(), sliceColY};
        // The factor turns radians into degrees. The 90 is there because the box is long in y: a
        // stroke along x has angle 0, and a quarter turn lays the box along it.
        out[size_t(i)].rotation =
            engine::Quaternion::AngleAxis(std::atan2(v.y, v.x) * 57.29578f + 90.0f, Vector3{0, 0, 1});
    }
    return true;
}

}  // namespace game::strip
