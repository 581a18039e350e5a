#pragma once
// Standing still: the role stops and its animator leaves the move pose.
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"

namespace game {

class ActionStateIdle : public ActionState {
public:
    explicit ActionStateIdle(FSMController* controller) : ActionState(controller) {}
    int stateId() const override { return ActionStateType::idle; }
    void OnEnter(FSMState* preState) override;
    void OnExit(FSMState* nextState) override;
};

}  // namespace game
