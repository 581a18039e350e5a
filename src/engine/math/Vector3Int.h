/*
 * Does integer arithmetic component by component on a small value type and converts it from and to
 * the float Vector3. Sums, products and sqrMagnitude stay in int, so they are exact, but the
 * caller must keep the results within the range of int. Lengths and distances go through ToVector3
 * and come back as floats. The formatter at the end routes fmt through operator<<, so streams and
 * fmt print the same text.
 */
#pragma once
// Integer 3D vector: voxel and grid coordinates.
#include <iosfwd>
#include <stdexcept>

#include <fmt/ostream.h>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    // Returns a reference, so v[1] = 5 writes y. An index outside 0 to 2 throws, and in a constant
    // expression it fails to compile.
    constexpr int& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3Int index out of range");
    }
    constexpr int operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3Int index out of range");
    }

    // The sum must fit in int: 20000 on each axis gives 1.2 billion, which does, while 30000 gives
    // 2.7 billion, which does not.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return ToVector3().magnitude(); }
    // A float holds each integer exactly up to 16777216 in size; larger components may be rounded.
    constexpr Vector3 ToVector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    // Floor keeps grid cells the same size across zero: -0.5 goes to -1, where a plain cast would
    // give 0 and merge the cells on both sides.
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }

    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Converts before subtracting, so the difference of two far apart points cannot overflow int.
    static float Distance(Vector3Int a, Vector3Int b) { return (a.ToVector3() - b.ToVector3()).magnitude(); }

    constexpr Vector3Int& operator+=(Vector3Int o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3Int& operator-=(Vector3Int o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3Int& operator*=(int s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    friend constexpr bool operator==(Vector3Int a, Vector3Int b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
};

constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3Int operator-(Vector3Int a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3Int operator*(Vector3Int a, int s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3Int operator*(int s, Vector3Int a) {
    return {a.x * s, a.y * s, a.z * s};
}
// Truncating division; a zero divisor throws std::domain_error instead of being undefined.
constexpr Vector3Int operator/(Vector3Int a, int s) {
    // Example: (-7, 7, 1) / 2 gives (-3, 3, 0), so negative values round towards zero here, unlike
    // in FloorToInt.
    if (s == 0) throw std::domain_error("Vector3Int divided by zero");
    return {a.x / s, a.y / s, a.z / s};
}

// Defined after the struct because a type is incomplete inside its own body; inline lets several
// source files include these definitions.
inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

// "(1, 2, 3)"
std::ostream& operator<<(std::ostream& os, Vector3Int v);

}  // namespace engine

// Stands outside namespace engine because a specialization must be declared in a namespace that
// encloses fmt. A width such as {:>12} pads the whole text, not each number.
template <>
struct fmt::formatter<engine::Vector3Int> : fmt::ostream_formatter {};
