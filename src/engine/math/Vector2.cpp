/*
 * Implements the longer Vector2 operations: stepping, clamping, angles, smoothing and printing.
 * Angles come from the 2D cross and dot products, and smoothing is handed to the Vector3 version.
 */
#include "engine/math/Vector2.h"

#include <ostream>

#include <fmt/format.h>

namespace engine {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 to = target - current;
    float sqr = to.sqrMagnitude();
    // Squaring hides the sign, so it is tested first: a negative delta steps away from the target.
    // Equal points return here, before the division by zero length.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / Mathf::Sqrt(sqr) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / Mathf::Sqrt(sqr) * maxLength;
    return v;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float cross = from.x * to.y - from.y * to.x;
    return Mathf::Atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    float cross = from.x * to.y - from.y * to.x;
    return Angle(from, to) * Mathf::Sign(cross);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Smooths in the z = 0 plane; the velocity is copied back so the caller can pass it to the
    // next call.
    Vector3 velocity = currentVelocity.ToVector3();
    Vector3 out = Vector3::SmoothDamp(current.ToVector3(), target.ToVector3(), velocity, smoothTime, maxSpeed,
                                      deltaTime);
    currentVelocity = velocity.ToVector2();
    return out.ToVector2();
}

std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}

}  // namespace engine
