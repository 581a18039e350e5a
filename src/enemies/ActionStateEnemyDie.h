#pragma once
// The end of an enemy whose machine sees it die: its round checks, the player scores, a blast
// victim falls as a ragdoll, its colliders leave the blade's layers and the weapon drops.
#include "roles/ActionStateDie.h"

namespace game {

class ActionStateEnemyDie : public ActionStateDie {
public:
    // Points for a giant; every other kind gives one.
    static constexpr int GiantScore = 10;

    explicit ActionStateEnemyDie(FSMController* controller) : ActionStateDie(controller) {}
    void OnEnter(FSMState* preState) override;
};

}  // namespace game
