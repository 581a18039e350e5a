/*
 * Keeps the animator's "Sleep" flag set from entering the state until leaving it, and does nothing
 * for a role without an animation object.
 */
#include "enemies/hostages/ActionStateEnemySleep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "roles/RoleEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

namespace {
void SetSleep(RoleEntity* r, bool sleep) {
    if (ZRoleAnim* anim = r ? r->roleAnim() : nullptr) anim->SetAnimatorBool("Sleep", sleep);
}
}  // namespace

void ActionStateEnemySleep::OnEnter(FSMState* preState) {
    ActionState::OnEnter(preState);
    SetSleep(role(), true);
}

void ActionStateEnemySleep::Update(float deltaTime) {
    (void)deltaTime;
    RoleEntity* r = role();
    ZRoleAnim* anim = r ? r->roleAnim() : nullptr;
    // An inactive body is skipped; once shown again, it gets the flag within ten frames.
    if (anim && anim->gameObject()->activeInHierarchy() && engine::Time::frameCount() % 10 == 0)
        anim->SetAnimatorBool("Sleep", true);
}

void ActionStateEnemySleep::OnExit(FSMState* nextState) {
    ActionState::OnExit(nextState);
    SetSleep(role(), false);
}

}  // namespace game
