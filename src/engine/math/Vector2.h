#pragma once
// 2D vector: screen points, UV coordinates, stroke points.
#include <iosfwd>
#include <stdexcept>

#include <fmt/ostream.h>

#include "engine/math/Mathf.h"

namespace engine {

// Enough to declare ToVector3, whose body stands in Vector3.h after the complete type.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Below this length normalizing gives zero instead of amplifying noise.
    static constexpr float kEpsilon = 1e-5f;

    // Only declared here because a class is incomplete inside its own body; the constexpr
    // definitions follow below.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;

    // Returns a reference, so v[1] = 5 writes y. An index other than 0 or 1 throws.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index out of range");
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index out of range");
    }

    // Needs no square root, so compare it with a squared limit when only the order of lengths
    // matters.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }
    // (x, y, z): lifts a 2D point into 3D.
    constexpr Vector3 ToVector3(float z = 0.0f) const;

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // The divisor is not checked: with IEEE floats, dividing by zero gives infinities or NaN, not
    // an exception.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static float Distance(Vector2 a, Vector2 b);
    // Clamping t keeps the result between a and b: from (0, 0) to (10, 20), t = 0.25 gives (2.5,
    // 5), and t = 3 gives the same as t = 1.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Moves in a straight line and returns target itself once it is within reach. From (0, 0)
    // towards (3, 4) with a delta of 2, the distance is 5 and the result (1.2, 1.6).
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // Shortens v to maxLength but keeps its direction; shorter vectors come back unchanged. (3, 4)
    // limited to 2 becomes (1.2, 1.6).
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal);
    // Rotated 90 degrees counter-clockwise: (-y, x).
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Unsigned angle in degrees.
    static float Angle(Vector2 from, Vector2 to);
    // Positive when to is counter-clockwise from from.
    static float SignedAngle(Vector2 from, Vector2 to);
    // currentVelocity is both read and written, so keep one variable per smoothed value and pass
    // it again on every step.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    // Exact comparison; use Approximately for computed values.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(Vector2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator*(float s, Vector2 a) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator/(Vector2 a, float s) {
    return {a.x / s, a.y / s};
}

// Inline: these sit in the inner loops of skinning, layout and physics sync.
inline Vector2 Vector2::normalized() const {
    const float m = magnitude();
    // Strictly greater, so a length of exactly kEpsilon also gives zero, and the division never
    // sees a zero length.
    return m > kEpsilon ? *this / m : zero;
}
inline float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

// The normal must have unit length, since it enters the product twice. Direction (1, -1) on normal
// (0, 1) has dot -1, which gives (1, 1).
constexpr Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

// Component-wise within eps.
constexpr bool Approximately(Vector2 a, Vector2 b, float eps = 1e-5f) {
    // The limit applies to each axis, not to the distance. A NaN component makes the result false.
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps;
}

// "(1.00, 2.00)"
std::ostream& operator<<(std::ostream& os, Vector2 v);

}  // namespace engine

// Lets fmt print the type through the stream operator declared above.
template <>
struct fmt::formatter<engine::Vector2> : fmt::ostream_formatter {};

// Vector2::ToVector3 needs the complete Vector3.
#include "engine/math/Vector3.h"
