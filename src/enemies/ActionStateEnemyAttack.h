#pragma once
// One swing of an enemy's weapon, on the battle clock: the weapon is armed from the swing's
// moment (0.35 of the attack) until 0.8 of it, and the animator's swing follows the clock.
#include "roles/ActionStateType.h"
#include "roles/ProgressAction.h"

namespace game {

class EnemyEntity;

class ActionStateEnemyAttack : public ProgressAction {
public:
    static constexpr float ExecuteFraction = 0.35f;
    static constexpr float endActiveProgress = 0.8f;

    ActionStateEnemyAttack(FSMController* controller, float animTime);
    int stateId() const override { return ActionStateType::attack; }
    void OnEnter(FSMState* preState) override;
    void OnExecute() override;
    void _Update(float deltaTime) override;
    void OnExit(FSMState* nextState) override;

private:
    EnemyEntity* enemy() const;
};

}  // namespace game
