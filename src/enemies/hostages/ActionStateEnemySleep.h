#pragma once
// A sleeping guard: its animator holds the sleep pose (sent again every tenth frame, since a
// hidden body's animator forgets it) until it wakes.
#include "roles/ActionState.h"
#include "roles/MActionStateType.h"

namespace game {

class ActionStateEnemySleep : public ActionState {
public:
    explicit ActionStateEnemySleep(FSMController* controller) : ActionState(controller) {}
    int stateId() const override { return MActionStateType::sleep; }
    void OnEnter(FSMState* preState) override;
    void Update(float deltaTime) override;
    void OnExit(FSMState* nextState) override;
};

}  // namespace game
