/*
 * Moves an enemy towards its chase target by setting its position directly, scaled by speed and
 * frame time. Entering stores the facing that Update follows while the target is far; leaving
 * stops the move animation and drops the target. Without an enemy or a target, Update does
 * nothing.
 */
#include "enemies/ActionStateChase.h"

#include "enemies/EnemyEntity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roles/ZRoleAnim.h"

namespace game {

EnemyEntity* ActionStateChase::enemy() const {
    return dynamic_cast<EnemyEntity*>(role());
}

void ActionStateChase::OnEnter(FSMState* preState) {
    ActionState::OnEnter(preState);
    EnemyEntity* e = enemy();
    if (!e) return;
    if (ZRoleAnim* anim = e->roleAnim()) anim->SetAnimatorBool("Move", true);
    // Taken before FocusTo is asked to turn the enemy, since this is the facing the far walk
    // follows.
    m_Forward = e->transform()->forward();
    if (engine::Transform* target = e->curChaseTarget()) e->FocusTo(target->position(), false);
}

void ActionStateChase::Update(float deltaTime) {
    EnemyEntity* e = enemy();
    engine::Transform* target = e ? e->curChaseTarget() : nullptr;
    if (!target) return;
    const engine::Vector3 d = target->position() - e->transform()->position();
    engine::Vector3 dir = d.magnitude() > HomingDistance ? m_Forward : d.normalized();
    // Height is dropped so that a target above or below does not lift or sink the enemy.
    dir.y = 0;
    e->transform()->SetPosition(e->transform()->position() + dir * (e->speed() * deltaTime));
    e->FocusTo(target->position(), false);
    if (engine::Time::frameCount() % 10 == 0)
        if (ZRoleAnim* anim = e->roleAnim()) anim->SetAnimatorBool("Move", true);
}

void ActionStateChase::OnExit(FSMState* nextState) {
    ActionState::OnExit(nextState);
    EnemyEntity* e = enemy();
    if (!e) return;
    if (ZRoleAnim* anim = e->roleAnim()) anim->SetAnimatorBool("Move", false);
    e->SetCurChaseTarget(nullptr);
}

}  // namespace game
