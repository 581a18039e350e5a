#pragma once
// The player's swing: one second, its moment at 0.2 s. Nothing posts the sign that leads here.
#include "roles/ActionStateType.h"
#include "roles/ProgressAction.h"

namespace game {

class ActionStatePlayerAttack : public ProgressAction {
public:
    explicit ActionStatePlayerAttack(FSMController* controller);
    int stateId() const override { return ActionStateType::attack; }
    void OnEnter(FSMState* preState) override;
};

}  // namespace game
