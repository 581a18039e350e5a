/*
 * Does float arithmetic on four components alike, with conversions from and to Vector2 and
 * Vector3. The w component counts in lengths, dot products and comparisons just as x, y and z do,
 * so two homogeneous points differ by their w as well. Distance and normalized build on magnitude,
 * and Lerp on LerpUnclamped. The == operator compares exactly, while Approximately allows a
 * tolerance.
 */
#pragma once
// 4D vector: homogeneous points, matrix columns and rows, shader parameters.
#include <iosfwd>
#include <stdexcept>

#include <fmt/ostream.h>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // Compared with the length itself, not with its square; normalized treats vectors up to this
    // length as having no direction.
    static constexpr float kEpsilon = 1e-5f;

    static const Vector4 zero;
    static const Vector4 one;
    static const Vector4 positiveInfinity;
    static const Vector4 negativeInfinity;

    // The default w of 0 makes a direction, which the translation of an affine matrix does not
    // move; pass 1 for a point.
    static constexpr Vector4 FromVector3(Vector3 v, float w = 0.0f) { return {v.x, v.y, v.z, w}; }
    static constexpr Vector4 FromVector2(Vector2 v, float z = 0.0f, float w = 0.0f) {
        return {v.x, v.y, z, w};
    }
    // Drops w (no perspective divide).
    constexpr Vector3 ToVector3() const { return {x, y, z}; }
    constexpr Vector2 ToVector2() const { return {x, y}; }

    // Returns a reference for writing, with 3 meaning w; other indices outside 0 to 3 throw.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Vector4 index out of range");
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Vector4 index out of range");
    }

    // Example: (1, 2, 2, 4) gives 1 + 4 + 4 + 16 = 25, so its magnitude is 5.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    Vector4 normalized() const;
    // A vector too short to normalize becomes zero, so the result does not always have length 1.
    void Normalize() { *this = normalized(); }

    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // Zero is not checked, unlike in Vector3Int's division: with IEEE floats the components become
    // infinite or NaN and nothing is thrown.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static float Distance(Vector4 a, Vector4 b);
    // With t held to 0 to 1, the result stays between a and b; t = 1.5 gives the same as t = 1.
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Any t is allowed and extrapolates: from 2 to 6 with t = 1.5 gives 2 + 4 * 1.5 = 8. At t = 0
    // finite inputs give a exactly, while at t = 1 rounding may leave the result slightly off b.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    static Vector4 Project(Vector4 v, Vector4 onNormal);

    // Exact comparison: 0 equals -0, and a vector with a NaN component does not equal itself.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(Vector4 a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vector4 operator*(float s, Vector4 a) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vector4 operator/(Vector4 a, float s) {
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}

// Inline: these sit in the inner loops of skinning, layout and physics sync.
inline Vector4 Vector4::normalized() const {
    // The length is taken once for both the test and the division. A NaN length fails the test, so
    // it gives zero too. The body stands below the struct because it needs the free operator/
    // declared there.
    const float m = magnitude();
    return m > kEpsilon ? *this / m : zero;
}
inline float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).magnitude();
}

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
// Suits the start value of a running Min, as negativeInfinity does for Max: the first finite
// vector replaces it.
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

// The tolerance is absolute, includes eps itself and applies to each component, not to the
// distance. Equal infinities are not approximately equal, since their difference is NaN.
constexpr bool Approximately(Vector4 a, Vector4 b, float eps = 1e-5f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps && Mathf::Abs(a.z - b.z) <= eps &&
           Mathf::Abs(a.w - b.w) <= eps;
}

// "(1.00, 2.00, 3.00, 4.00)"
std::ostream& operator<<(std::ostream& os, Vector4 v);

}  // namespace engine

// The two decimals come from operator<<; a format width applies to the whole text.
template <>
struct fmt::formatter<engine::Vector4> : fmt::ostream_formatter {};
