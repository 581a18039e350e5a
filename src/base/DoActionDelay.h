#pragma once
// The game-wide delayed-action service: runs callbacks after a number of real seconds, so
// slow motion and paused scaled time never hold them back. Nothing can cancel an entry and
// entries survive scene changes: a callback that touches scene objects checks them itself.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class DoActionDelay : public engine::Behaviour {
    LS_COMPONENT(DoActionDelay, engine::Behaviour)

    // Runs `action` once, `time` real seconds from now, on the shared service (created on first
    // use on a "DelayAction" object that survives scene loads).
    static void DelayAction(float time, std::function<void()> action);
    // The same on this instance: its entries run only while its object is active.
    void DelayDoAction(float time, std::function<void()> action);

    // The shared service, created when missing.
    static DoActionDelay* instance();

    size_t pendingCount() const { return m_DelayActions.size(); }

    void Update() override;
    void OnDestroy() override;

private:
    struct DelayEntry {
        double beginTime = 0;
        float duration = 0;
        std::function<void()> action;
    };

    static inline engine::Ref<DoActionDelay> m_Instance;
    std::vector<DelayEntry> m_DelayActions;
};

}  // namespace game
