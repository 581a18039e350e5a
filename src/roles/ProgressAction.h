#pragma once
// A timed action state: it lasts totalTime seconds of battle clock and fires OnExecute once,
// executeTime seconds after each entry. A total time of 0 or less is finished at once.
#include "roles/ActionState.h"

namespace game {

class ProgressAction : public ActionState {
public:
    ProgressAction() = default;
    explicit ProgressAction(FSMController* controller) : ActionState(controller) {}

    // Base entry, then the execute moment is armed again.
    void OnEnter(FSMState* preState) override;
    // Fires OnExecute once when curTime reaches the execute time, then calls _Update.
    void Update(float deltaTime) override;
    // The state's moment (an attack's hit, a throw's release).
    virtual void OnExecute() {}
    // Per-frame work of subclasses.
    virtual void _Update(float deltaTime) { (void)deltaTime; }

    // 1 when totalTime <= 0, else min(curTime / totalTime, 1).
    float progress() const;
    // The state's length in seconds.
    float totalTime() const { return m_TotalTime; }
    // Whether progress reached 1.
    bool finished() const { return progress() >= 1; }
    // Whether OnExecute fired since the last entry.
    bool hasExecuted() const { return m_HasExecuted; }

protected:
    float m_TotalTime = 0;
    float m_ExecuteTime = 0;
    bool m_HasExecuted = false;
};

}  // namespace game
