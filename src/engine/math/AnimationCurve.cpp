/*
 * Keeps a list of keys sorted by time and evaluates a smooth curve through them. SetKeys and
 * InsertSorted maintain the order and the one-key-per-time rule, and the other edits build on
 * them. Evaluate first maps the time into the key range with WrapTime, then binary-searches for
 * the surrounding pair of keys and blends their values and tangents. That search gives wrong
 * segments if keys is filled unsorted.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

void AnimationCurve::SetKeys(std::vector<Keyframe> keyframes) {
    // A NaN time would break the ordering every lookup relies on.
    std::erase_if(keyframes, [](const Keyframe& k) { return !std::isfinite(k.time); });
    // Stability keeps equal times in their given order, so std::unique below retains the first of
    // them.
    std::stable_sort(keyframes.begin(), keyframes.end(), EarlierThan);
    auto last = std::unique(keyframes.begin(), keyframes.end(),
                            [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; });
    keyframes.erase(last, keyframes.end());
    keys = std::move(keyframes);
}

int AnimationCurve::InsertSorted(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    // Finds the first key not earlier than the new one, which is both the insertion point and the
    // only place a duplicate time can be.
    auto it = std::lower_bound(keys.begin(), keys.end(), key, EarlierThan);
    if (it != keys.end() && it->time == key.time) return -1;
    it = keys.insert(it, key);
    return static_cast<int>(it - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    return InsertSorted(Keyframe{time, value, 0.0f, 0.0f});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    return InsertSorted(key);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
    // Checked before the erase, so a refused move leaves the curve untouched and the insert below
    // cannot fail. With keys at 0, 1 and 2, moving key 0 to 1.5 returns index 1.
    for (int i = 0; i < length(); ++i)
        if (i != index && keys[static_cast<std::size_t>(i)].time == key.time) return -1;
    keys.erase(keys.begin() + index);
    return InsertSorted(key);
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys.erase(keys.begin() + index);
    return true;
}

float AnimationCurve::duration() const {
    return keys.size() < 2 ? 0.0f : keys.back().time - keys.front().time;
}

float AnimationCurve::WrapTime(float time) const {
    float start = keys.front().time;
    float end = keys.back().time;
    WrapMode mode;
    if (time < start) {
        mode = preWrapMode;
    } else if (time > end) {
        mode = postWrapMode;
    } else {
        return time;
    }
    switch (mode) {
        case WrapMode::Loop:
            return start + Mathf::Repeat(time - start, end - start);
        case WrapMode::PingPong:
            return start + Mathf::PingPong(time - start, end - start);
        case WrapMode::Clamp:
            break;
    }
    return time < start ? start : end;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys.front().value;
    time = WrapTime(time);
    // NaN would pass both range checks below and make upper_bound return end(), which is then
    // dereferenced.
    if (std::isnan(time)) return keys.front().value;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;

    // The checks above leave time strictly between the first and last key, so next has a valid
    // predecessor.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) return k1.value;
    // A non-finite tangent on either side turns the segment into a step that holds k0's value
    // until k1.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    float u = (time - k0.time) / dt;
    float u2 = u * u;
    float u3 = u2 * u;
    // Hermite weights; tangents are slopes per unit of time, hence the dt factor. At u = 0.5 the
    // values weigh 0.5 each and the tangents 0.125 and -0.125.
    float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    float h10 = u3 - 2.0f * u2 + u;
    float h01 = -2.0f * u3 + 3.0f * u2;
    float h11 = u3 - u2;
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length()) return;
    auto at = [this](int i) -> Keyframe& { return keys[static_cast<std::size_t>(i)]; };
    auto slope = [&](int i, int j) { return (at(j).value - at(i).value) / (at(j).time - at(i).time); };
    float tangent = 0.0f;
    if (length() >= 2) {
        if (index == 0) {
            tangent = slope(0, 1);
        } else if (index == length() - 1) {
            tangent = slope(index - 1, index);
        } else {
            // For keys (0,0), (1,1), (3,1) the middle key's average slope is 0.5 and its chord
            // slope 1/3; weight blends between them.
            float average = 0.5f * (slope(index - 1, index) + slope(index, index + 1));
            tangent = Mathf::Lerp(average, slope(index - 1, index + 1), weight);
        }
    }
    at(index).inTangent = tangent;
    at(index).outTangent = tangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; SetKeys then keeps only the first key, giving a constant
    // v0.
    float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, s, s}, {t1, v1, s, s}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

}  // namespace engine
