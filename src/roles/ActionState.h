#pragma once
// Base of every character state: remembers when it was entered on the battle clock (scaled
// seconds since the battle started, so slow motion slows every action).
#include "roles/FSMState.h"

namespace game {

class BattleController;
class PlayerActionFSM;
class RoleEntity;

class ActionState : public FSMState {
public:
    ActionState() = default;
    explicit ActionState(FSMController* controller) : FSMState(controller) {}

    // Records the entry time on the battle clock.
    void OnEnter(FSMState* preState) override;
    // Once a frame after the machine's update, while current.
    virtual void LateUpdate(float deltaTime) { (void)deltaTime; }

    // The machine as a PlayerActionFSM, or null when it is another kind.
    PlayerActionFSM* actionFSM() const;
    // The machine's character, or null.
    RoleEntity* role() const;
    // Seconds of battle clock since the state was last entered.
    float curTime() const;
    // Battle-clock time of the last entry.
    float beginTime() const { return m_BeginTime; }

    // A frame count authored at 30 frames per second, at dataCoreFPS (truncated).
    static int GetRealFrameCount(int frameCount, int dataCoreFPS);

protected:
    float m_BeginTime = 0;

private:
    // The battle clock: the controller's time, 0 without one.
    float BattleTime() const;
};

}  // namespace game
