#pragma once
// The player walking to its next standing point: facing snapped to the walk, the move pose
// held (sent again every 50th frame, in case a transition of the animator dropped it).
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"

namespace game {

class ActionStateRun : public ActionState {
public:
    explicit ActionStateRun(FSMController* controller) : ActionState(controller) {}
    int stateId() const override { return ActionStateType::run; }
    void OnEnter(FSMState* preState) override;
    void Update(float deltaTime) override;
};

}  // namespace game
