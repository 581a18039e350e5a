/*
 * Converts between quaternions and Euler angles, axis and angle, basis vectors and directions, and
 * interpolates between rotations. LookRotation builds a basis for FromBasis and falls back to
 * FromToRotation when up gives no usable right axis; RotateTowards measures with Angle and then
 * steps with SlerpUnclamped. A quaternion and its negation are the same rotation, so Angle and the
 * interpolation pick the sign that gives the shorter arc.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// fmod keeps the sign of its input, so negative angles need one more turn: -90 degrees becomes
// 270.
float WrapDegrees(double radians) {
    double deg = std::fmod(radians * (180.0 / kPi), 360.0);
    if (deg < 0.0) deg += 360.0;
    float out = static_cast<float>(deg);
    // A hair below 0 wraps to a value that rounds to 360 in float.
    return out >= 360.0f ? 0.0f : out;
}

constexpr Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), multiplied out.
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    float sx = Mathf::Sin(hx), cx = Mathf::Cos(hx);
    float sy = Mathf::Sin(hy), cy = Mathf::Cos(hy);
    float sz = Mathf::Sin(hz), cz = Mathf::Cos(hz);
    // The rightmost factor acts first, so the turn is about Z, then X, then Y. eulerAngles depends
    // on this same order.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::eulerAngles() const {
    // Work in double on the normalised quaternion: near the poles the angles come from
    // small differences of matrix entries.
    double qx = x, qy = y, qz = z, qw = w;
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // A quaternion of almost no length has no direction to normalise, so it reads as no rotation.
    if (n < 1e-12) return Vector3::zero;
    qx /= n;
    qy /= n;
    qz /= n;
    qw /= n;
    // Rotation matrix entries of R = Ry * Rx * Rz.
    double r12 = 2.0 * (qy * qz - qw * qx);        // -sin(x)
    double r02 = 2.0 * (qx * qz + qw * qy);        // sin(y) cos(x)
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);  // cos(y) cos(x)
    double r10 = 2.0 * (qx * qy + qw * qz);        // cos(x) sin(z)
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);  // cos(x) cos(z)
    double cosX = std::sqrt(r02 * r02 + r22 * r22);
    // cosX is a root and so not negative, which keeps x within 90 degrees of level before
    // wrapping. atan2 also stays accurate near the poles, where asin would lose digits.
    double ex = std::atan2(-r12, cosX);
    double ey, ez;
    if (cosX > 1e-6) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: y and z turn about the same axis; put it all into y.
        double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double r20 = 2.0 * (qx * qz - qw * qy);
        // Looking along a pole only the combined turn is known. At x = 90 this yields y - z, so y
        // = 30 and z = 10 come back as 20 and 0.
        ey = std::atan2(-r20, r00);
        ez = 0.0;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    float len = axis.magnitude();
    if (len < 1e-12f) return identity;
    float half = angle * Mathf::Deg2Rad * 0.5f;
    // Dividing by len here lets callers pass an axis of any length.
    Vector3 a = axis * (Mathf::Sin(half) / len);
    return {a.x, a.y, a.z, Mathf::Cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    Vector3 v{q.x, q.y, q.z};
    float s = v.magnitude();
    // Without a turn there is no axis to divide out, so a fixed unit axis is returned.
    if (s < 1e-7f) {
        angle = 0.0f;
        axis = Vector3::right;
        return;
    }
    // s is not negative but w may be, so the angle runs from 0 to 360 and can exceed 180.
    angle = 2.0f * Mathf::Atan2(s, q.w) * Mathf::Rad2Deg;
    axis = v / s;
}

Quaternion Quaternion::FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Matrix with columns r, u, f; m<row><col>.
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is large enough to divide by; s is four times
    // that component. A half turn about X has the diagonal (1, -1, -1) and trace -1, where the
    // first formula would divide by zero; the second gives s = 4 and x = 1. The inputs must be
    // unit length, perpendicular and not mirrored.
    if (trace > 0.0f) {
        float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(up.normalized(), f);
    float rLen = r.magnitude();
    // up is parallel to forward, or zero, so the cross product gives no right axis and the roll is
    // left to FromToRotation.
    if (rLen < 1e-5f) return FromToRotation(Vector3::forward, f);
    r /= rLen;
    // The up axis is recomputed, so the up passed in need not be perpendicular to forward.
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    Vector3 h = a + b;
    float hLen = h.magnitude();
    if (hLen < 1e-5f) {
        // Opposite directions cancel in h, and any perpendicular axis serves for the half turn,
        // whose w is cos(90) = 0.
        Vector3 axis = Vector3::AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // The half-way vector gives sin and cos of the half angle directly.
    h /= hLen;
    Vector3 c = Vector3::Cross(a, h);
    return Normalize({c.x, c.y, c.z, Vector3::Dot(a, h)});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    Quaternion d = Inverse(a) * b;
    float s = Vector3{d.x, d.y, d.z}.magnitude();
    // Taking the absolute w measures the shorter way round, so the result lies in 0..180.
    return 2.0f * Mathf::Atan2(s, Mathf::Abs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = Normalize(a);
    b = Normalize(b);
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        // Without the flip the blend would take the long way round to the same rotation.
        b = Negated(b);
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations: sin(theta) is too small to divide by, and the arc is a line.
    if (cosTheta > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = Mathf::Acos(Mathf::Min(cosTheta, 1.0f));
    float sinTheta = Mathf::Sin(theta);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1; a t outside that range continues
    // along the same arc.
    float wa = Mathf::Sin((1.0f - t) * theta) / sinTheta;
    float wb = Mathf::Sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // The zero test matters for a negative maxDegreesDelta, which would otherwise reach the
    // division. A negative step gives a negative t and turns away from the target.
    if (angle == 0.0f || angle <= maxDegreesDelta) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
}

}  // namespace engine
