#pragma once
// A freed hostage: it stands on its own (normal display, body solid and under gravity), stops,
// and cheers a moment later.
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"

namespace game {

class ActionStateHostageWin : public ActionState {
public:
    explicit ActionStateHostageWin(FSMController* controller) : ActionState(controller) {}
    int stateId() const override { return ActionStateType::win; }
    void OnEnter(FSMState* preState) override;
};

}  // namespace game
