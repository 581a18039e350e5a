/*
 * Queues callbacks with their start time and runs the due ones from the per-frame update. The
 * static entry point finds or creates the shared instance and hands the action to it; without an
 * engine the action is dropped with an error line.
 */
#include "base/DoActionDelay.h"

#include "base/GameDebug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

DoActionDelay* DoActionDelay::instance() {
    if (DoActionDelay* d = m_Instance.get()) return d;
    if (!engine::Engine::Exists()) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("DelayAction");
    engine::Object::DontDestroyOnLoad(go);
    m_Instance = go->AddComponent<DoActionDelay>();
    return m_Instance.get();
}

void DoActionDelay::DelayAction(float time, std::function<void()> action) {
    if (DoActionDelay* d = instance()) {
        d->DelayDoAction(time, std::move(action));
    } else {
        GameDebug::LogError("DelayAction: no engine is running; the action is dropped");
    }
}

void DoActionDelay::DelayDoAction(float time, std::function<void()> action) {
    if (!action) return;
    m_DelayActions.push_back({engine::Time::realtimeSinceStartupAsDouble(), time, std::move(action)});
}

void DoActionDelay::Update() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // Index walk: an action may schedule more entries (appended, and run in this walk when
    // already due), so the vector can grow and reallocate while we are inside it.
    for (size_t i = 0; i < m_DelayActions.size();) {
        // An entry of 2 s queued at 10.0 is skipped while now is below 12.0.
        if (static_cast<double>(m_DelayActions[i].duration) > now - m_DelayActions[i].beginTime) {
            ++i;
            continue;
        }
        // The action is moved out and its entry erased before the call, because the callback may
        // append entries and reallocate the vector. The index stays, since the next entry has slid
        // into this slot.
        std::function<void()> action = std::move(m_DelayActions[i].action);
        m_DelayActions.erase(m_DelayActions.begin() + static_cast<std::ptrdiff_t>(i));
        engine::GuardedCall(action);
    }
}

void DoActionDelay::OnDestroy() {
    m_DelayActions.clear();
}

}  // namespace game
