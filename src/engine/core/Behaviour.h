#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"

namespace engine {

class Collider;
struct Collision;

// Which per-frame phases a behaviour type takes part in (known per type, so that idle
// components are never visited).
enum PhaseFlags : uint8_t { kPhaseNone = 0, kPhaseUpdate = 1, kPhaseFixedUpdate = 2, kPhaseLateUpdate = 4 };

class Behaviour : public Component {
    LS_COMPONENT(Behaviour, Component)

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Scene files keep the enabled flag of every behaviour.
    void VisitFields(FieldVisitor& v) override;
    bool isActiveAndEnabled() const;

    // Game callbacks. Awake runs once, when the object first becomes active (inside
    // AddComponent for an active object); Start runs just before the first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTransformParentChanged() {}

    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Runs the coroutine up to its first co_await; the engine resumes it.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Calls a method registered for this type (ComponentRegistry::Method) after `delay`
    // seconds of scaled time, then every `repeatRate` seconds when that is positive.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Engine bookkeeping.
    uint8_t phases() const { return m_Phases; }
    void SetPhasesInternal(uint8_t phases) { m_Phases = phases; }
    // Whether the type handles trigger or collision callbacks (known per type, like the
    // phases): physics tracks pairs and contacts only for colliders that someone hears.
    bool hearsPhysics() const { return m_HearsPhysics; }
    void SetHearsPhysicsInternal(bool hears) { m_HearsPhysics = hears; }
    bool awoken() const { return m_Awoken; }
    bool started() const { return m_Started; }

    void OnActivateInternal() override;
    void OnDeactivateInternal() override;
    void OnDestroyInternal() override;
    void OnTransformParentChangedInternal() override { OnTransformParentChanged(); }

private:
    friend class Engine;
    void Enter();  // became active and enabled
    void Leave();  // stopped being active and enabled

    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_InPhases = false;
    bool m_Entered = false;
    bool m_HearsPhysics = true;
    uint8_t m_Phases = kPhaseUpdate | kPhaseFixedUpdate | kPhaseLateUpdate;
    int m_PhaseIndex[3] = {-1, -1, -1};
};

namespace detail {
template <class T>
constexpr uint8_t DetectPhases() {
    uint8_t p = 0;
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) p |= kPhaseUpdate;
    } else {
        p |= kPhaseUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            p |= kPhaseFixedUpdate;
    } else {
        p |= kPhaseFixedUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) p |= kPhaseLateUpdate;
    } else {
        p |= kPhaseLateUpdate;
    }
    return p;
}

// Hears unless every handler is plainly Behaviour's own (one declared below it, or an overload
// set, counts as heard).
template <class T>
constexpr bool DetectHearsPhysics() {
    using TriggerHandler = void (Behaviour::*)(Collider*);
    using CollisionHandler = void (Behaviour::*)(const Collision&);
    return !requires {
        requires std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHandler> &&
            std::is_same_v<decltype(&T::OnTriggerStay), TriggerHandler> &&
            std::is_same_v<decltype(&T::OnTriggerExit), TriggerHandler> &&
            std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHandler> &&
            std::is_same_v<decltype(&T::OnCollisionStay), CollisionHandler> &&
            std::is_same_v<decltype(&T::OnCollisionExit), CollisionHandler>;
    };
}
}  // namespace detail

}  // namespace engine
