#pragma once
// Keyed float curve: cubic Hermite segments between keys, used for easing, widths and tweens.
#include <utility>
#include <vector>

#include "engine/math/Keyframe.h"
#include "engine/math/WrapMode.h"

namespace engine {

class AnimationCurve {
public:
    // Sorted by time, at most one key per time. Prefer AddKey / MoveKey / RemoveKey; code that
    // fills keys directly must keep them sorted (SetKeys sorts for you).
    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes) { SetKeys(std::move(keyframes)); }

    // Replaces the keys, sorted by time; of keys with equal times the first one stays.
    void SetKeys(std::vector<Keyframe> keyframes);
    // Inserts a key with flat tangents; returns its index, or -1 when a key already sits at
    // that time (the curve is left unchanged).
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces key index with key (possibly at another time); returns the key's new index, or
    // -1 (and changes nothing) for a bad index or when another key already sits at key.time.
    int MoveKey(int index, const Keyframe& key);
    // Returns false for a bad index.
    bool RemoveKey(int index);
    int length() const { return static_cast<int>(keys.size()); }
    // Time span from the first to the last key (0 for fewer than two keys).
    float duration() const;

    // 0 for an empty curve, the key's value for a single key; outside the keys the wrap modes
    // apply.
    float Evaluate(float time) const;

    // Sets key index's tangents to a smooth slope through its neighbours: weight 0 averages the
    // slopes of the two adjacent segments, weight 1 uses the chord from the previous to the next
    // key. End keys take the slope of their one segment. Bad indices are ignored.
    void SmoothTangents(int index, float weight);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // Flat at both ends, the smoothstep shape in between.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

private:
    float WrapTime(float time) const;
    int InsertSorted(const Keyframe& key);
};

}  // namespace engine
