#pragma once
// The player's death: the shared die step, the battle's fail flag, and the held weapon drops.
#include "roles/ActionStateDie.h"

namespace game {

class ActionStatePlayerDie : public ActionStateDie {
public:
    explicit ActionStatePlayerDie(FSMController* controller) : ActionStateDie(controller) {}
    void OnEnter(FSMState* preState) override;
};

}  // namespace game
