#pragma once
// Unit quaternion rotations in the engine's left-handed, Y-up space. A positive angle about an
// axis turns clockwise when looking along the axis towards the origin, so
// AngleAxis(90, up) * forward = right and AngleAxis(90, right) * forward = down.
//
// The engine's quaternion interpolation is Quaternion::Slerp: every "interpolate a rotation
// towards another" in the engine and the game uses it. Lerp is the cheaper normalised linear
// blend, for the few places that ask for it by name.
#include <iosfwd>
#include <stdexcept>

#include <fmt/ostream.h>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    // Default-constructed quaternions are the identity rotation, never the degenerate (0,0,0,0).
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static const Quaternion identity;

    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Quaternion index out of range");
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Quaternion index out of range");
    }

    // Rotation by Euler angles in degrees, applied about Z first, then X, then Y
    // (Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // The Euler angles of this rotation (the inverse of Euler), each in [0, 360). Near the
    // poles (x close to +-90) the z angle is taken as 0 and y carries the combined turn.
    Vector3 eulerAngles() const;

    // Rotation by angle degrees about axis (normalised here); identity for a zero axis.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // Angle in degrees in [0, 360] and a unit axis; identity gives 0 about (1, 0, 0).
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Rotation whose forward (+Z) is along forward and whose up (+Y) is as close to up as
    // possible. Identity for a zero forward; when forward is parallel to up the result is the
    // shortest turn from Vector3::forward onto forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3{0.0f, 1.0f, 0.0f});
    // Shortest rotation taking the direction from onto the direction to. Opposite directions
    // turn half way round an axis perpendicular to from, as close to up as possible (so
    // horizontal directions flip about up). Identity when either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Rotation whose columns are the given orthonormal right, up and forward axes.
    static Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward);

    // Conjugate over squared norm, so it also inverts non-unit quaternions.
    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees (0..180) between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    // Normalised linear blend along the shortest path, t clamped to 0..1.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Spherical interpolation along the shortest path, t clamped to 0..1: the engine's
    // quaternion interpolation.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta (never past to).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Unit length; the identity when the quaternion is (nearly) zero.
    static Quaternion Normalize(Quaternion q);
    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }

    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

// Composition: (a * b) applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q assumed unit length).
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// The small operations are inline: animation and transforms call them per bone and per frame.
inline Quaternion Quaternion::Normalize(Quaternion q) {
    const float mag = Mathf::Sqrt(Dot(q, q));
    if (mag < 1e-12f) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

inline Quaternion Quaternion::Inverse(Quaternion q) {
    const float n = Dot(q, q);
    if (n < 1e-30f) return identity;
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

inline Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

inline Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Same rotation within eps per component; q and -q count as equal.
constexpr bool Approximately(Quaternion a, Quaternion b, float eps = 1e-5f) {
    bool same = Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps &&
                Mathf::Abs(a.z - b.z) <= eps && Mathf::Abs(a.w - b.w) <= eps;
    bool negated = Mathf::Abs(a.x + b.x) <= eps && Mathf::Abs(a.y + b.y) <= eps &&
                   Mathf::Abs(a.z + b.z) <= eps && Mathf::Abs(a.w + b.w) <= eps;
    return same || negated;
}

// "(0.00000, 0.00000, 0.00000, 1.00000)"
std::ostream& operator<<(std::ostream& os, Quaternion q);

}  // namespace engine

template <>
struct fmt::formatter<engine::Quaternion> : fmt::ostream_formatter {};
