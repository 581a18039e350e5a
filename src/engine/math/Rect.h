#pragma once
// Axis-aligned 2D rectangle from (x, y) with width and height (UI and screen space).
#include <iosfwd>

#include <fmt/ostream.h>

#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    static constexpr Rect FromPositionSize(Vector2 position, Vector2 size) {
        return {position.x, position.y, size.x, size.y};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 position() const { return {x, y}; }

    // Setting one edge keeps the opposite edge in place.
    constexpr void SetXMin(float v) {
        width += x - v;
        x = v;
    }
    constexpr void SetYMin(float v) {
        height += y - v;
        y = v;
    }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }
    // These keep the size.
    constexpr void SetCenter(Vector2 c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }
    constexpr void SetPosition(Vector2 p) {
        x = p.x;
        y = p.y;
    }
    constexpr void SetSize(Vector2 s) {
        width = s.x;
        height = s.y;
    }

    // Min edges inclusive, max edges exclusive; a rectangle with negative width or height
    // contains the points of its mirrored, positive version.
    constexpr bool Contains(Vector2 p) const {
        Rect n = Abs();
        return p.x >= n.x && p.x < n.xMax() && p.y >= n.y && p.y < n.yMax();
    }
    // True when the interiors overlap (touching edges do not count).
    constexpr bool Overlaps(Rect o) const {
        Rect a = Abs();
        Rect b = o.Abs();
        return b.xMax() > a.x && b.x < a.xMax() && b.yMax() > a.y && b.y < a.yMax();
    }
    // The point at normalised coordinates (0..1, clamped) inside the rectangle.
    static constexpr Vector2 NormalizedToPoint(Rect r, Vector2 normalized) {
        return {Mathf::Lerp(r.x, r.xMax(), normalized.x), Mathf::Lerp(r.y, r.yMax(), normalized.y)};
    }
    // Normalised coordinates (clamped to 0..1) of a point.
    static constexpr Vector2 PointToNormalized(Rect r, Vector2 point) {
        return {Mathf::InverseLerp(r.x, r.xMax(), point.x), Mathf::InverseLerp(r.y, r.yMax(), point.y)};
    }

    // The same area with non-negative width and height.
    constexpr Rect Abs() const {
        Rect r = *this;
        if (r.width < 0.0f) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0.0f) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }

    friend constexpr bool operator==(Rect a, Rect b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

// "(x:0.00, y:0.00, width:1.00, height:1.00)"
std::ostream& operator<<(std::ostream& os, Rect r);

}  // namespace engine

template <>
struct fmt::formatter<engine::Rect> : fmt::ostream_formatter {};
