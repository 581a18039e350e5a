/*
 * Fills in the total and execute times inherited from ProgressAction, then fires the Attack
 * trigger each time the state is entered.
 */
#include "roles/ActionStateAttack.h"

#include "roles/RoleEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

ActionStateAttack::ActionStateAttack(FSMController* controller) : ProgressAction(controller) {
    m_TotalTime = normalActionTime;
    m_ExecuteTime = execuateTime;
}

void ActionStateAttack::OnEnter(FSMState* preState) {
    ProgressAction::OnEnter(preState);
    if (RoleEntity* r = role())
        if (ZRoleAnim* anim = r->roleAnim()) anim->SetAnimatorTrigger("Attack");
}

}  // namespace game
