/*
 * Runs one swing from the progress kept by ProgressAction: entering settles the target and starts
 * the animation, OnExecute arms the weapon, and _Update poses the swing and disarms it late on.
 * OnExit undoes all of this whether or not the swing got that far.
 */
#include "enemies/ActionStateEnemyAttack.h"

#include "battle/MBattleController.h"
#include "enemies/EnemyEntity.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "roles/Player.h"
#include "roles/WeaponEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

ActionStateEnemyAttack::ActionStateEnemyAttack(FSMController* controller, float animTime)
    : ProgressAction(controller) {
    m_TotalTime = animTime;
    // An attack of 2 seconds has its execute time at 0.7.
    m_ExecuteTime = ExecuteFraction * animTime;
}

EnemyEntity* ActionStateEnemyAttack::enemy() const {
    return dynamic_cast<EnemyEntity*>(role());
}

void ActionStateEnemyAttack::OnEnter(FSMState* preState) {
    ProgressAction::OnEnter(preState);
    EnemyEntity* e = enemy();
    if (!e) return;
    if (ZRoleAnim* anim = e->roleAnim()) {
        anim->SetAnimatorFloat("Angle", engine::Random::Range(0.0f, 1.0f));
        anim->SetAnimatorBool("Attack", true);
    }
    // A target set beforehand is kept; the player is only the fallback.
    if (!e->curAttackTarget()) {
        MBattleController* battle = e->mBattleController();
        if (Player* player = battle ? battle->me() : nullptr) e->SetCurAttackTarget(player->transform());
    }
    if (engine::Transform* target = e->curAttackTarget()) e->FocusTo(target->position(), false);
}

void ActionStateEnemyAttack::OnExecute() {
    EnemyEntity* e = enemy();
    if (WeaponEntity* w = e ? e->weapon.get() : nullptr) w->state = WeaponEntity::State_Attack;
}

void ActionStateEnemyAttack::_Update(float deltaTime) {
    (void)deltaTime;
    EnemyEntity* e = enemy();
    if (!e) return;
    if (ZRoleAnim* anim = e->roleAnim()) anim->PlayAnim("Attack", progress());
    WeaponEntity* w = e->weapon.get();
    // The activeAttack check keeps Disactive from being called again once the weapon is off.
    if (w && progress() > endActiveProgress && w->activeAttack()) w->Disactive();
}

void ActionStateEnemyAttack::OnExit(FSMState* nextState) {
    ProgressAction::OnExit(nextState);
    EnemyEntity* e = enemy();
    if (!e) return;
    if (ZRoleAnim* anim = e->roleAnim()) anim->SetAnimatorBool("Attack", false);
    // A swing broken off before 0.8 would otherwise leave the weapon armed.
    if (WeaponEntity* w = e->weapon.get()) w->Disactive();
    e->SetAttackEnd(true);
    // With the target cleared, the next swing falls back to the player unless a new one is set.
    e->SetCurAttackTarget(nullptr);
}

}  // namespace game
