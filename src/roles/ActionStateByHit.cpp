/*
 * Gives the inherited timer its length and, on entry, halts the role before firing the Hurt
 * trigger.
 */
#include "roles/ActionStateByHit.h"

#include "roles/RoleEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

ActionStateByHit::ActionStateByHit(FSMController* controller) : ProgressAction(controller) {
    // Only the total time is set; m_ExecuteTime keeps the base's value.
    m_TotalTime = byHitTime;
}

void ActionStateByHit::OnEnter(FSMState* preState) {
    ProgressAction::OnEnter(preState);
    if (RoleEntity* r = role()) {
        r->StopMove();
        if (ZRoleAnim* anim = r->roleAnim()) anim->SetAnimatorTrigger("Hurt");
    }
}

}  // namespace game
