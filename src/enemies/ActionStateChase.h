#pragma once
// An enemy walks at its chase target: straight on along its first facing while the target is
// far, homing in once it is near, always facing the target.
#include "engine/math/Vector3.h"
#include "roles/ActionState.h"
#include "roles/MActionStateType.h"

namespace game {

class EnemyEntity;

class ActionStateChase : public ActionState {
public:
    // Beyond this distance the enemy keeps its first facing instead of homing in.
    static constexpr float HomingDistance = 14.0f;

    explicit ActionStateChase(FSMController* controller) : ActionState(controller) {}
    int stateId() const override { return MActionStateType::chase; }
    void OnEnter(FSMState* preState) override;
    void Update(float deltaTime) override;
    void OnExit(FSMState* nextState) override;

private:
    EnemyEntity* enemy() const;

    engine::Vector3 m_Forward;
};

}  // namespace game
