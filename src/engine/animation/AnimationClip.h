#pragma once
// Keyed local poses for the transforms below an animated object (addressed by child path,
// "" for the object itself) and events that call named methods at clip times.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/resources/Asset.h"

namespace engine {

class Transform;

enum class ClipProperty {
    LocalPosition,     // keys [x, y, z]
    LocalRotation,     // keys [x, y, z, w]; sampled by spherical interpolation
    LocalEulerAngles,  // keys [x, y, z] in degrees; interpolated per angle, so 0 → 270 turns the long way
    LocalScale,        // keys [x, y, z]
};

enum class KeyInterpolation { Linear, Step, Smooth };

struct ClipKey {
    float time = 0;
    Vector4 value;
};

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::LocalPosition;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<ClipKey> keys;  // sorted by time, never empty

    // Holds the end keys outside their range.
    Vector4 Sample(float time) const;
    Quaternion SampleRotation(float time) const;
    // Sampled Euler angles (degrees) as a rotation. Most tracks of a pose hold still, so the
    // last angles and their rotation are remembered (bit for bit: a -0 is not a 0).
    Quaternion EulerRotation(const Vector4& degrees) const;

private:
    mutable Vector4 m_LastEuler;
    mutable Quaternion m_LastEulerRotation;
    mutable bool m_HasLastEuler = false;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    MethodArg argument;  // kind None when the event passes nothing
};

// A local pose being built up for one transform; only the flagged parts are written.
struct LocalPose {
    enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale{1, 1, 1};
    uint8_t mask = 0;
};

class AnimationClip final : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "AnimationClip"; }
    const char* TypeName() const override { return "AnimationClip"; }

    float length = 0;  // seconds
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    // Parses the clip format; null with a message naming the field on bad input.
    static std::unique_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string& error);

    // The clip time for a state's normalised time (looping wraps, otherwise clamps).
    float ClipTime(float normalizedTime, bool looping) const;
    // Writes the pose at `time` into the transforms below `root` (missing paths are skipped).
    void SampleAnimation(GameObject* root, float time) const;
    // The pose of one track at `time`, merged into `pose`.
    static void SampleTrack(const ClipTrack& track, float time, LocalPose& pose);
};

}  // namespace engine
