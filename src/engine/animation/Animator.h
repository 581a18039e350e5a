#pragma once
// Plays an AnimatorController on the transforms below its object: parameters drive the
// transitions of every layer; clip events call registered methods on this object.
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

struct AnimatorStateInfo {
    std::string name;  // "" when nothing plays
    std::string layerName;
    float normalizedTime = 0;  // whole loops plus the fraction of the current one
    float length = 0;          // seconds of one pass at the state's speed
    float speed = 1;
    bool loop = false;

    // The state's name or "Layer.State".
    bool IsName(std::string_view n) const;
};

class Animator final : public Behaviour {
    LS_COMPONENT(Animator, Behaviour)
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Off: deactivating resets parameters and states, as a fresh animator would be.
    bool keepAnimatorStateOnDisable = false;

    void VisitFields(FieldVisitor& v) override;

    AnimatorController* runtimeAnimatorController() const { return m_Controller.get(); }
    // Restarts every layer in its default state with default parameter values.
    void SetController(AnimatorController* controller);

    // Unknown names or a parameter of another type log a warning and change nothing.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;  // also reads triggers
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }
    bool HasParameter(std::string_view name) const;

    int layerCount() const { return static_cast<int>(m_Layers.size()); }
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool HasState(int layer, std::string_view state) const;

    // Jumps to a state ("State" or "Layer.State"; layer -1 searches every layer). kKeepTime
    // keeps the time when the state already plays and starts others from 0.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    // Cross-fades over a fraction of the current state's length / over seconds.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTime = kKeepTime);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedTime = kKeepTime);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition (empty name when none).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Advances the state machines by `deltaTime` seconds and writes the pose; Update calls it
    // with the frame's time. Zero poses the current times without advancing.
    void UpdateAnimation(float deltaTime);
    // Forget the cached child transforms and their rest poses (after the hierarchy changed).
    void Rebind() {
        m_Slots.clear();
        m_SlotByPath.clear();
        m_ClipBindings.clear();
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        float normalizedTime = 0;
        float previousTime = 0;
        bool fresh = true;  // events at the very start time still fire
    };
    struct LayerRuntime {
        Playback current, next;
        bool inTransition = false;
        float elapsed = 0, duration = 0;  // seconds
        float weight = 1;
    };
    // A transform the clips animate, found by path once.
    struct Slot {
        Ref<Transform> transform;
        LocalPose rest;  // the pose found when bound: what a partial blend starts from
    };
    struct ClipBinding {
        size_t trackCount = 0;
        std::vector<int> slots;  // per track; -1 where the path leads nowhere
    };

    bool EnsureRuntime() const;
    void BuildRuntime() const;
    ParamValue* FindParam(std::string_view name, AnimatorControllerParameterType type,
                          const char* what) const;
    bool FindStateByName(std::string_view name, int layer, int& outLayer, int& outState) const;
    void StartTransition(int layer, int state, float seconds, float normalizedTime);
    float StateSeconds(int layer, int state) const;
    void Advance(int layer, Playback& p, float dt);
    bool FireEvents(int layer, const Playback& p);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool ExitTimeReached(const AnimatorStateTransition& t, int layer, const Playback& p) const;
    void EvaluateTransitions(int layer);
    void ApplyPose();
    const std::vector<int>& SlotsFor(const AnimationClip* clip);
    void SamplePlayback(int layer, const Playback& p, std::vector<LocalPose>& out);
    AnimatorStateInfo Info(int layer, const Playback& p) const;

    Ref<AnimatorController> m_Controller;
    mutable Ref<AnimatorController> m_Built;  // the controller the runtime below belongs to
    mutable bool m_HasRuntime = false;
    mutable std::vector<ParamValue> m_Params;
    mutable std::vector<LayerRuntime> m_Layers;
    uint64_t m_RuntimeVersion = 0;  // bumped when the runtime is rebuilt under a running update
    std::vector<Slot> m_Slots;
    std::unordered_map<std::string, int> m_SlotByPath;
    std::unordered_map<int, ClipBinding> m_ClipBindings;  // by clip instance id
    std::vector<LocalPose> m_Result, m_LayerPose, m_StatePose;
};

}  // namespace engine
