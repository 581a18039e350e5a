#pragma once
// A short flinch after a hit: the role stops and plays its hurt reaction.
#include "roles/ActionStateType.h"
#include "roles/ProgressAction.h"

namespace game {

class ActionStateByHit : public ProgressAction {
public:
    static constexpr float byHitTime = 0.25f;
    explicit ActionStateByHit(FSMController* controller);
    int stateId() const override { return ActionStateType::byHit; }
    void OnEnter(FSMState* preState) override;
};

}  // namespace game
