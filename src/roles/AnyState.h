#pragma once
// The pseudo-state of a PlayerActionFSM whose transitions apply whatever state is current.
// It is never entered when the machine has a default state.
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"

namespace game {

class AnyState : public ActionState {
public:
    explicit AnyState(FSMController* controller) : ActionState(controller) {}

    // -1.
    int stateId() const override { return ActionStateType::any; }
    // Writes a debug line naming the next state's type.
    void OnExit(FSMState* nextState) override;
};

}  // namespace game
