/*
 * Raises the animator's Move flag on entry and again at intervals from Update; ActionStateIdle
 * lowers it.
 */
#include "roles/ActionStateRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "roles/Player.h"
#include "roles/ZRoleAnim.h"

namespace game {

void ActionStateRun::OnEnter(FSMState* preState) {
    ActionState::OnEnter(preState);
    RoleEntity* r = role();
    if (!r) return;
    if (auto* player = dynamic_cast<Player*>(r)) player->AdjustDir(player->transform()->forward());
    if (ZRoleAnim* anim = r->roleAnim()) anim->SetAnimatorBool("Move", true);
}

void ActionStateRun::Update(float deltaTime) {
    ActionState::Update(deltaTime);
    // The frame count is global, not counted from entry, so the first repeat can come at any point
    // within the next 50 frames.
    if (engine::Time::frameCount() % 50 != 0) return;
    if (RoleEntity* r = role())
        if (ZRoleAnim* anim = r->roleAnim()) anim->SetAnimatorBool("Move", true);
}

}  // namespace game
