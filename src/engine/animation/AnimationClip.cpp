/*
 * Loads animation clips from JSON and samples them onto a hierarchy. FromJson checks every track
 * and event before it hands out a clip, and sampling relies on what it enforces: at least one key
 * per track, finite values and strictly rising key times. ClipTime turns normalized time into clip
 * seconds, FindSegment picks the two keys around a time, and SampleTrack blends them into a
 * LocalPose whose mask tells which parts were written. SampleAnimation does this for each track
 * and applies the result to the transform at the track's path.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/animation/JsonFields.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace aj = animation_json;

namespace {

// Rotations are quaternions with x, y, z and w; positions, Euler angles and scales have three
// numbers. ParseTrack demands exactly this many per key.
size_t ValueCount(ClipProperty p) {
    return p == ClipProperty::LocalRotation ? 4 : 3;
}

bool ParseProperty(std::string_view s, ClipProperty& out) {
    if (s == "localPosition")
        out = ClipProperty::LocalPosition;
    else if (s == "localRotation")
        out = ClipProperty::LocalRotation;
    else if (s == "localEulerAngles")
        out = ClipProperty::LocalEulerAngles;
    else if (s == "localScale")
        out = ClipProperty::LocalScale;
    else
        return false;
    return true;
}

bool ParseInterpolation(std::string_view s, KeyInterpolation& out) {
    if (s == "linear")
        out = KeyInterpolation::Linear;
    else if (s == "step")
        out = KeyInterpolation::Step;
    else if (s == "smooth")
        out = KeyInterpolation::Smooth;
    else
        return false;
    return true;
}

// The segment around `time` and the blend factor inside it.
void FindSegment(const ClipTrack& t, float time, size_t& a, size_t& b, float& f) {
    const auto& k = t.keys;
    // At or before the first key its value is held. The negated comparison also catches NaN, which
    // would otherwise slip past both end checks into the search.
    if (k.size() == 1 || !(time > k.front().time)) {  // NaN included
        a = b = 0;
        f = 0;
        return;
    }
    if (time >= k.back().time) {
        a = b = k.size() - 1;
        f = 0;
        return;
    }
    // Finds the first key later than the time. The end checks above ensure that it is neither the
    // first key nor past the last, so b - 1 is valid. With keys at 0, 1 and 3, time 2 gives b = 2,
    // a = 1 and a factor of 0.5.
    auto it =
        std::upper_bound(k.begin(), k.end(), time, [](float v, const ClipKey& key) { return v < key.time; });
    b = static_cast<size_t>(it - k.begin());
    a = b - 1;
    float span = k[b].time - k[a].time;
    f = span > 0 ? (time - k[a].time) / span : 1.0f;
    switch (t.interpolation) {
        case KeyInterpolation::Step:
            // A factor of 0 holds the earlier key until the next one is reached.
            f = 0;
            break;
        case KeyInterpolation::Smooth:
            // Eases in and out: 0.25 becomes about 0.156, while 0, 0.5 and 1 stay the same.
            f = f * f * (3 - 2 * f);
            break;
        case KeyInterpolation::Linear:
            break;
    }
}

// On failure err names the exact place, such as curves[0].keys[2].t, and the track may be half
// filled; FromJson then drops the whole clip.
bool ParseTrack(const nlohmann::json& j, const std::string& ctx, ClipTrack& track, std::string& err) {
    if (!j.is_object()) return err = ctx + ": expected an object", false;
    std::string property, interpolation = "linear";
    if (!aj::String(j, ctx, "path", track.path, err)) return false;
    if (!aj::String(j, ctx, "property", property, err, true)) return false;
    if (!ParseProperty(property, track.property))
        return err = ctx + ".property: unknown property '" + property +
                     "' (localPosition, localRotation, localEulerAngles or localScale)",
               false;
    if (!aj::String(j, ctx, "interpolation", interpolation, err)) return false;
    if (!ParseInterpolation(interpolation, track.interpolation))
        return err = ctx + ".interpolation: unknown interpolation '" + interpolation +
                     "' (linear, step or smooth)",
               false;
    bool ok = true;
    const nlohmann::json& keys = *aj::Array(j, ctx, "keys", err, ok);
    if (!ok) return false;
    if (keys.empty()) return err = ctx + ".keys: a curve needs at least one key", false;
    const size_t n = ValueCount(track.property);
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kc = ctx + ".keys[" + std::to_string(i) + "]";
        const auto& k = keys[i];
        if (!k.is_object()) return err = kc + ": expected an object {\"t\": time, \"v\": [values]}", false;
        ClipKey key;
        if (!k.contains("t")) return err = kc + ".t: missing", false;
        if (!aj::Number(k, kc, "t", key.time, err)) return false;
        if (!std::isfinite(key.time) || key.time < 0)
            return err = kc + ".t: must be a time of 0 or more", false;
        auto v = k.find("v");
        if (v == k.end() || !v->is_array() || v->size() != n)
            return err = kc + ".v: expected " + std::to_string(n) + " numbers", false;
        for (size_t c = 0; c < n; ++c) {
            if (!(*v)[c].is_number())
                return err = kc + ".v: expected " + std::to_string(n) + " numbers", false;
            key.value[static_cast<int>(c)] = (*v)[c].get<float>();
            // Tested after the conversion to float, so a number too large for a float is refused
            // as well.
            if (!std::isfinite(key.value[static_cast<int>(c)]))
                return err = kc + ".v: values must be finite", false;
        }
        // Equal times are refused too: FindSegment searches the keys by time and divides by the
        // gap between neighbours.
        if (!track.keys.empty() && key.time <= track.keys.back().time)
            return err = kc + ".t: key times must increase", false;
        track.keys.push_back(key);
    }
    // Files may give quaternions of any length: 0, 0, 0, 2 is stored as 0, 0, 0, 1. Doing it once
    // here leaves SampleRotation with unit keys to blend.
    if (track.property == ClipProperty::LocalRotation) {
        for (auto& k : track.keys) {
            Quaternion q = Quaternion::Normalize({k.value.x, k.value.y, k.value.z, k.value.w});
            k.value = {q.x, q.y, q.z, q.w};
        }
    }
    return true;
}

bool ParseEvent(const nlohmann::json& j, const std::string& ctx, AnimationEvent& e, std::string& err) {
    if (!j.is_object()) return err = ctx + ": expected an object", false;
    if (!j.contains("time")) return err = ctx + ".time: missing", false;
    if (!aj::Number(j, ctx, "time", e.time, err)) return false;
    if (!std::isfinite(e.time) || e.time < 0) return err = ctx + ".time: must be a time of 0 or more", false;
    if (!aj::String(j, ctx, "function", e.functionName, err, true)) return false;
    // Each argument found overwrites the kind, so the count is what exposes an event that gives
    // two of them. With none given the argument keeps its default kind.
    int given = 0;
    if (j.contains("int")) {
        if (!aj::Integer(j, ctx, "int", e.argument.intValue, err)) return false;
        e.argument.kind = MethodArg::Kind::Int;
        ++given;
    }
    if (j.contains("float")) {
        if (!aj::Number(j, ctx, "float", e.argument.floatValue, err)) return false;
        e.argument.kind = MethodArg::Kind::Float;
        ++given;
    }
    if (j.contains("string")) {
        if (!aj::String(j, ctx, "string", e.argument.stringValue, err)) return false;
        e.argument.kind = MethodArg::Kind::String;
        ++given;
    }
    if (given > 1) return err = ctx + ": an event passes at most one of int, float and string", false;
    return true;
}

}  // namespace

// Needs at least one key, which ParseTrack ensures. The unclamped blend is enough because
// FindSegment keeps the factor within 0 and 1.
Vector4 ClipTrack::Sample(float time) const {
    size_t a, b;
    float f;
    FindSegment(*this, time, a, b, f);
    return Vector4::LerpUnclamped(keys[a].value, keys[b].value, f);
}

// Remembers the last conversion, so a track whose angles hold still does not compute the same
// rotation on every sample. The comparison is by bytes: 0 and -0 count as different, which only
// costs another conversion. This const method writes the cache, so one track must not be sampled
// from two threads at once.
Quaternion ClipTrack::EulerRotation(const Vector4& degrees) const {
    if (m_HasLastEuler && std::memcmp(&degrees, &m_LastEuler, sizeof degrees) == 0)
        return m_LastEulerRotation;
    m_LastEuler = degrees;
    m_LastEulerRotation = Quaternion::Euler(degrees.x, degrees.y, degrees.z);
    m_HasLastEuler = true;
    return m_LastEulerRotation;
}

Quaternion ClipTrack::SampleRotation(float time) const {
    size_t a, b;
    float f;
    FindSegment(*this, time, a, b, f);
    const Vector4& va = keys[a].value;
    const Vector4& vb = keys[b].value;
    // Quaternions are blended along the arc; blending their components as Sample does would not
    // keep unit length.
    return Quaternion::Slerp({va.x, va.y, va.z, va.w}, {vb.x, vb.y, vb.z, vb.w}, f);
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "expected a clip object";
        return nullptr;
    }
    auto clip = std::make_unique<AnimationClip>();
    std::string name;
    if (!aj::String(j, "", "name", name, error)) return nullptr;
    clip->SetName(name);
    // Marks the length as not given. A negative length in the file is treated the same way and
    // replaced by the last key or event time below.
    clip->length = -1;
    if (!aj::Number(j, "", "length", clip->length, error)) return nullptr;
    if (!aj::Boolean(j, "", "loop", clip->loop, error)) return nullptr;
    bool ok = true;
    const nlohmann::json& curves = *aj::Array(j, "", "curves", error, ok);
    if (!ok) return nullptr;
    for (size_t i = 0; i < curves.size(); ++i) {
        ClipTrack t;
        if (!ParseTrack(curves[i], "curves[" + std::to_string(i) + "]", t, error)) return nullptr;
        clip->tracks.push_back(std::move(t));
    }
    const nlohmann::json& events = *aj::Array(j, "", "events", error, ok);
    if (!ok) return nullptr;
    for (size_t i = 0; i < events.size(); ++i) {
        AnimationEvent e;
        if (!ParseEvent(events[i], "events[" + std::to_string(i) + "]", e, error)) return nullptr;
        clip->events.push_back(std::move(e));
    }
    // Stable, so events at the same time keep their order in the file.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    float lastTime = 0;
    // Reading the last key is valid because ParseTrack refuses a track without keys. A clip with
    // neither tracks nor events ends up with length 0.
    for (const auto& t : clip->tracks) lastTime = std::max(lastTime, t.keys.back().time);
    for (const auto& e : clip->events) lastTime = std::max(lastTime, e.time);
    if (clip->length < 0) {
        clip->length = lastTime;  // not given: up to the last key or event
    } else if (!std::isfinite(clip->length)) {
        error = "length: must be finite";
        return nullptr;
    }
    // Can fail only when the file gave a length: a last key at 1.5 and an event at 2 make a
    // derived length of 2, which covers both. Keys beyond a given length are accepted.
    for (const auto& e : clip->events) {
        if (e.time > clip->length) {
            error = "events: the event '" + e.functionName + "' lies after the end of the clip";
            return nullptr;
        }
    }
    return clip;
}

// For a clip of 2 seconds, 2.25 gives 0.5 when looping and 2 when not; looping, -0.25 gives 1.5,
// since floor rounds down. Exactly 1 is the start of a looping clip but the end of any other.
// Empty clips and times that are not finite give 0.
float AnimationClip::ClipTime(float normalizedTime, bool looping) const {
    if (length <= 0 || !std::isfinite(normalizedTime)) return 0;
    if (looping) {
        float f = normalizedTime - std::floor(normalizedTime);
        return f * length;
    }
    return Mathf::Clamp01(normalizedTime) * length;
}

// Writes one part of the pose and adds its mask bit, leaving the rest alone, so tracks for
// different parts can fill the same pose. Euler and quaternion tracks share the rotation: the
// later one wins.
void AnimationClip::SampleTrack(const ClipTrack& track, float time, LocalPose& pose) {
    switch (track.property) {
        case ClipProperty::LocalPosition: {
            Vector4 v = track.Sample(time);
            pose.position = {v.x, v.y, v.z};
            pose.mask |= LocalPose::kPosition;
            break;
        }
        case ClipProperty::LocalScale: {
            Vector4 v = track.Sample(time);
            pose.scale = {v.x, v.y, v.z};
            pose.mask |= LocalPose::kScale;
            break;
        }
        case ClipProperty::LocalEulerAngles: {
            pose.rotation = track.EulerRotation(track.Sample(time));
            pose.mask |= LocalPose::kRotation;
            break;
        }
        case ClipProperty::LocalRotation:
            pose.rotation = track.SampleRotation(time);
            pose.mask |= LocalPose::kRotation;
            break;
    }
}

// Takes seconds as they are, without wrapping; ClipTime does that. Past its last key a track holds
// that key's value.
void AnimationClip::SampleAnimation(GameObject* root, float time) const {
    if (!root) return;
    for (const auto& track : tracks) {
        // An empty path means the root itself. A path with no match is skipped, so a clip still
        // plays on a hierarchy that lacks some of its nodes.
        Transform* t = track.path.empty() ? root->transform() : root->transform()->Find(track.path);
        if (!t) continue;
        LocalPose pose;
        SampleTrack(track, time, pose);
        // Only masked parts are set, so a position track does not reset the node's rotation or
        // scale to the fresh pose's defaults.
        if (pose.mask & LocalPose::kPosition) t->SetLocalPosition(pose.position);
        if (pose.mask & LocalPose::kRotation) t->SetLocalRotation(pose.rotation);
        if (pose.mask & LocalPose::kScale) t->SetLocalScale(pose.scale);
    }
}

}  // namespace engine
