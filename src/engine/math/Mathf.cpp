/*
 * Implements the scalar helpers that need more than one expression: rounding, saturating int
 * conversion, wrapping and damping. The angle functions use Repeat to reduce a difference to the
 * shorter signed turn and add it to the start angle, so their results may lie outside 0..360. No
 * state is kept here; SmoothDamp carries its velocity through the caller's reference.
 */
#include "engine/math/Mathf.h"

namespace engine {

float Mathf::Round(float f) {
    // Floats at or above 2^23 are already whole (and NaN/inf pass through).
    if (!(Abs(f) < 8388608.0f)) return f;
    float low = std::floor(f);
    float frac = f - low;  // exact in this range
    if (frac < 0.5f) return low;
    if (frac > 0.5f) return low + 1.0f;
    // A tie goes to whichever neighbour is even: for -2.5 low is -3, fmod gives -1, so the result
    // is -2.
    return std::fmod(low, 2.0f) == 0.0f ? low : low + 1.0f;
}

int Mathf::ToIntSaturated(float f) {
    if (std::isnan(f)) return 0;
    // 2^31 is exactly representable; anything from it up does not fit.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    // From 350 to 10 the wrapped difference is 20, so half way is 360, not 180.
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Returning target itself avoids rounding, and the angle comes back in the caller's own turn.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x), which stays between 0 and 1 for large steps too.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;

    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; target moves along with it, so the arrival test
    // below needs originalTarget.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;

    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Land on the target instead of passing it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (e.g. a tiny negative t); keep the half-open range.
    if (r >= length || r < 0.0f) r = 0.0f;
    return r;
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    t = Repeat(t, length * 2.0f);
    // For t = 3 and length = 2, the wrapped value is 3 in a period of 4, giving 2 - 1 = 1.
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

}  // namespace engine
