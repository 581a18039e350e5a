#pragma once
// The player reached the goal: the battle's win flag, no more moving, the win pose.
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"

namespace game {

class ActionStateWin : public ActionState {
public:
    explicit ActionStateWin(FSMController* controller) : ActionState(controller) {}
    int stateId() const override { return ActionStateType::win; }
    void OnEnter(FSMState* preState) override;
};

}  // namespace game
