/*
 * Sets the swing's timing in the inherited fields and raises the animator's Attack flag on entry.
 */
#include "roles/ActionStatePlayerAttack.h"

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "engine/core/Time.h"
#include "roles/RoleEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

ActionStatePlayerAttack::ActionStatePlayerAttack(FSMController* controller) : ProgressAction(controller) {
    m_TotalTime = 1.0f;
    m_ExecuteTime = 0.2f;
}

void ActionStatePlayerAttack::OnEnter(FSMState* preState) {
    ProgressAction::OnEnter(preState);
    // Here Attack is a bool, which holds its value until set again, while ActionStateAttack uses a
    // trigger of that name.
    if (RoleEntity* r = role())
        if (ZRoleAnim* anim = r->roleAnim()) anim->SetAnimatorBool("Attack", true);
    GameDebug::Log(fmt::format("Player attack:{}", engine::Time::time()));
}

}  // namespace game
