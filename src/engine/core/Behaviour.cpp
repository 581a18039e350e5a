/*
 * Turns changes of the enabled flag and of the object's active state into the Awake, OnEnable,
 * OnDisable and OnDestroy callbacks, and forwards coroutines and delayed calls to the Engine.
 * Activation and SetEnabled both lead to Enter, and Leave undoes it. The two share m_Entered, so a
 * repeated Enter or Leave does nothing.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

bool Behaviour::isActiveAndEnabled() const {
    return m_Enabled && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::VisitFields(FieldVisitor& v) {
    // A value read goes through SetEnabled, so that its callbacks run; written straight into
    // m_Enabled, it would look like no change there.
    bool on = m_Enabled;
    v.Field("enabled", on);
    if (v.reading() && on != m_Enabled) SetEnabled(on);
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    GameObject* go = gameObject();
    // On an inactive object only the flag changes; OnActivateInternal reads it once the object
    // becomes active.
    if (!go || !go->activeInHierarchy() || !go->isLiveInternal()) return;
    if (enabled) {
        if (!m_Awoken) {
            OnActivateInternal();
            return;
        }
        Enter();
    } else {
        Leave();
    }
}

void Behaviour::OnActivateInternal() {
    if (!m_Awoken) {
        // Set before the call, so that an activation nested inside Awake cannot run Awake again.
        m_Awoken = true;
        Ref<Behaviour> self = this;
        Awake();
        // Awake may destroy this behaviour or deactivate its object, and then OnEnable must not
        // follow.
        if (!self || !gameObject()->activeInHierarchy()) return;
    }
    if (m_Enabled) Enter();
}

void Behaviour::OnDeactivateInternal() {
    if (m_InPhases || m_StartQueued || m_Entered) Leave();
    // Coroutines stop when the object is deactivated, not when the behaviour is disabled.
    if (Engine::Exists()) Engine::Get().StopCoroutinesOf(this);
}

void Behaviour::OnDestroyInternal() {
    if (Engine::Exists()) {
        Engine::Get().StopCoroutinesOf(this);
        Engine::Get().CancelInvokes(this, {}, true);
    }
    // A behaviour whose object was never active had no Awake, so it gets no OnDestroy either.
    if (m_Awoken) OnDestroy();
}

void Behaviour::Enter() {
    if (m_Entered) return;
    m_Entered = true;
    Ref<Behaviour> self = this;
    OnEnable();
    // OnEnable may disable the behaviour again; Leave has then cleared m_Entered, and queueing it
    // now would leave a disabled behaviour scheduled.
    if (!self || !m_Entered) return;
    if (!Engine::Exists()) return;
    if (!m_Started) {
        Engine::Get().QueueStart(this);
    } else {
        Engine::Get().AddToPhases(this);
    }
}

void Behaviour::Leave() {
    if (!m_Entered) return;
    // Cleared before OnDisable, so that a nested Leave returns at once.
    m_Entered = false;
    if (Engine::Exists()) Engine::Get().RemoveFromPhases(this);
    OnDisable();
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine coroutine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogErrorFormat("Coroutine couldn't be started because the game object '{}' is inactive!",
                              gameObject() ? gameObject()->name() : "");
        return {};
    }
    return Engine::Get().StartCoroutine(this, std::move(coroutine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    Engine::Get().StopCoroutine(handle);
}
void Behaviour::StopAllCoroutines() {
    Engine::Get().StopCoroutinesOf(this);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    Engine::Get().AddInvoke(this, std::string(method), delay, 0);
}
void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    Engine::Get().AddInvoke(this, std::string(method), delay, repeatRate);
}
void Behaviour::CancelInvoke() {
    Engine::Get().CancelInvokes(this, {}, true);
}
void Behaviour::CancelInvoke(std::string_view method) {
    Engine::Get().CancelInvokes(this, method, false);
}
bool Behaviour::IsInvoking() const {
    return Engine::Get().IsInvoking(this, {}, true);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return Engine::Get().IsInvoking(this, method, false);
}

}  // namespace engine
