#pragma once
// One key of an AnimationCurve: value at time, with the slopes (value per second) arriving at
// and leaving the key. An infinite slope makes the segment it belongs to a step.
namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend constexpr bool operator==(const Keyframe& a, const Keyframe& b) = default;
};

}  // namespace engine
