#pragma once
// The shared start of dying: the lose pose, no more moving, and the role leaves the layers
// that touch and blade rays look at.
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"

namespace game {

class ActionStateDie : public ActionState {
public:
    explicit ActionStateDie(FSMController* controller) : ActionState(controller) {}
    int stateId() const override { return ActionStateType::die; }
    void OnEnter(FSMState* preState) override;
};

}  // namespace game
