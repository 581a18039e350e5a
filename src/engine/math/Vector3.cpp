/*
 * Implements the longer Vector3 operations: turning, stepping, projection, angles, smoothing and
 * printing. Slerp and RotateTowards split each vector into direction and length, turn the
 * direction with the shared TurnTowards helper and change the length separately. Angles are
 * handled in radians internally, while Angle and SignedAngle return degrees.
 */
#include "engine/math/Vector3.h"

#include <ostream>

#include <fmt/format.h>

namespace engine {
namespace {

// Unit vector a turned by angle (radians) towards unit vector b, in the plane they span.
Vector3 TurnTowards(Vector3 a, Vector3 b, float angle) {
    // For unit inputs the length of the cross product is the sine of their angle, so a tiny value
    // means parallel or opposite vectors, which define no plane.
    Vector3 axis = Vector3::Cross(a, b);
    float s = axis.magnitude();
    if (s < 1e-6f) {
        if (Vector3::Dot(a, b) > 0.0f) return a;
        // Opposite vectors: any perpendicular axis would do, and this choice turns horizontal ones
        // about up.
        axis = Vector3::AnyPerpendicular(a);
    } else {
        axis /= s;
    }
    // Unit and at right angles to a, so the cosine and sine blend below keeps unit length. From
    // forward to right, axis is up and towards is right.
    Vector3 towards = Vector3::Cross(axis, a);
    return a * Mathf::Cos(angle) + towards * Mathf::Sin(angle);
}

// Angle between two vectors in radians; atan2 keeps small angles precise where acos does not.
float AngleRadians(Vector3 a, Vector3 b) {
    return Mathf::Atan2(Vector3::Cross(a, b).magnitude(), Vector3::Dot(a, b));
}

}  // namespace

Vector3 Vector3::AnyPerpendicular(Vector3 v) {
    Vector3 n = v.normalized();
    Vector3 p = up - n * Dot(n, up);
    // A nearly vertical v leaves almost nothing of up, so right is used instead. A zero v keeps p
    // = up.
    if (p.sqrMagnitude() < 1e-6f) p = right - n * Dot(n, right);
    return p.normalized();
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float magA = a.magnitude();
    float magB = b.magnitude();
    // Too short to have a direction, so blend linearly.
    if (magA < kEpsilon || magB < kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / magA;
    Vector3 dirB = b / magB;
    // Halfway from a forward vector of length 1 to a right vector of length 3, this turns 45
    // degrees and the length becomes 2.
    Vector3 dir = TurnTowards(dirA, dirB, AngleRadians(dirA, dirB) * t);
    return dir * (magA + (magB - magA) * t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqr = to.sqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / Mathf::Sqrt(sqr) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float magC = current.magnitude();
    float magT = target.magnitude();
    // Without a usable direction only the length limit applies, as a straight step.
    if (magC < kEpsilon || magT < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 dirC = current / magC;
    Vector3 dirT = target / magT;
    // Capped at the remaining angle so the turn does not pass the target.
    float step = Mathf::Min(maxRadiansDelta, AngleRadians(dirC, dirT));
    return TurnTowards(dirC, dirT, step) * Mathf::MoveTowards(magC, magT, maxMagnitudeDelta);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / Mathf::Sqrt(sqr) * maxLength;
    return v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < 1e-15f) return zero;
    // Dividing by the squared length means onNormal need not be unit length.
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // A (nearly) zero normal projects to zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    return AngleRadians(from, to) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Written as a negation so that NaN is caught too; currentVelocity stays untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: smoothTime 1 and deltaTime 0.5 give x = 1 and decay
    // = 1 / 2.715, about 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the distance covered by the spring limits the speed; the working target moves
    // closer to match.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 originalTarget = target;
    target = current - change;

    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    // Uses the old velocity through temp, so temp must be computed first.
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;

    // Land on the target instead of passing it.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        // A positive dot product means output lies beyond the real target, not the shortened one.
        // Clearing the velocity lets the next call start at rest.
        output = originalTarget;
        currentVelocity = zero;
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}  // namespace engine
