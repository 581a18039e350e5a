/*
 * Provides the integer counterpart of Vector2 for exact cell and pixel arithmetic. Sums, products
 * and comparisons stay in int, so their results must fit that type. Lengths and distances convert
 * to float first, and FloorToInt, CeilToInt and RoundToInt lead back from Vector2.
 */
#pragma once
// Integer 2D vector: grid cells, pixel sizes.
#include <iosfwd>
#include <stdexcept>

#include <fmt/ostream.h>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector2Int {
    int x = 0;
    int y = 0;

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    // Gives write access by index, 0 for x and 1 for y; others throw.
    constexpr int& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2Int index out of range");
    }
    constexpr int operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2Int index out of range");
    }

    // Computed in int, so the sum must fit: (40000, 0) gives 1600000000, but (40000, 40000) would
    // exceed a 32-bit int.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const {
        // Each factor is converted before multiplying, so large components do not overflow int as
        // they could in sqrMagnitude.
        return Mathf::Sqrt(static_cast<float>(x) * static_cast<float>(x) +
                           static_cast<float>(y) * static_cast<float>(y));
    }
    // A float holds integers exactly only up to 2^24 (16777216); larger components may be rounded.
    constexpr Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Floor goes towards negative infinity, not towards zero, so cells stay evenly sized across
    // the origin: (-0.5, 1.5) floors to (-1, 1), while CeilToInt gives (0, 2).
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Converts before subtracting, so the difference cannot overflow int, though very large
    // coordinates lose precision.
    static float Distance(Vector2Int a, Vector2Int b) { return (a.ToVector2() - b.ToVector2()).magnitude(); }

    constexpr Vector2Int& operator+=(Vector2Int o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2Int& operator-=(Vector2Int o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2Int& operator*=(int s) {
        x *= s;
        y *= s;
        return *this;
    }

    // Exact, with no tolerance needed for integers.
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) { return a.x == b.x && a.y == b.y; }
};

constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2Int operator-(Vector2Int a) {
    return {-a.x, -a.y};
}
constexpr Vector2Int operator*(Vector2Int a, int s) {
    return {a.x * s, a.y * s};
}
constexpr Vector2Int operator*(int s, Vector2Int a) {
    return {a.x * s, a.y * s};
}
// Truncating division; a zero divisor throws std::domain_error instead of being undefined.
constexpr Vector2Int operator/(Vector2Int a, int s) {
    // Checked before either component is divided. Otherwise (-7, 7) / 2 gives (-3, 3), so negative
    // values round differently from FloorToInt. In a constant expression a zero divisor fails to
    // compile.
    if (s == 0) throw std::domain_error("Vector2Int divided by zero");
    return {a.x / s, a.y / s};
}

// Defined after the struct because constexpr objects need the complete type.
inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

// "(1, 2)"
std::ostream& operator<<(std::ostream& os, Vector2Int v);

}  // namespace engine

template <>
struct fmt::formatter<engine::Vector2Int> : fmt::ostream_formatter {};
