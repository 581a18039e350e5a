#pragma once
// A dead hostage: the shared die step, the ragdoll, and the battle is told, which kills the
// player and so loses the level.
#include "roles/ActionStateDie.h"

namespace game {

class ActionStateHostageDie : public ActionStateDie {
public:
    explicit ActionStateHostageDie(FSMController* controller) : ActionStateDie(controller) {}
    void OnEnter(FSMState* preState) override;
};

}  // namespace game
