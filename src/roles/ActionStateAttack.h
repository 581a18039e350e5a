#pragma once
// A plain timed attack for role kinds that have no attack of their own.
#include "roles/ActionStateType.h"
#include "roles/ProgressAction.h"

namespace game {

class ActionStateAttack : public ProgressAction {
public:
    static constexpr float normalActionTime = 0.2f;
    static constexpr float execuateTime = 0.1f;
    explicit ActionStateAttack(FSMController* controller);
    int stateId() const override { return ActionStateType::attack; }
    void OnEnter(FSMState* preState) override;
};

}  // namespace game
