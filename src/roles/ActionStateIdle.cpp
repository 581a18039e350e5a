/*
 * Halts the role and clears the Move flag that ActionStateRun raises, logging the neighbouring
 * state on the way in and out.
 */
#include "roles/ActionStateIdle.h"

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "roles/RoleEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

void ActionStateIdle::OnEnter(FSMState* preState) {
    ActionState::OnEnter(preState);
    if (RoleEntity* r = role()) {
        r->StopMove();
        if (ZRoleAnim* anim = r->roleAnim()) anim->SetAnimatorBool("Move", false);
    }
    // A missing previous state is logged as 0, a number no ActionStateType uses.
    GameDebug::Log(fmt::format("Idle Enter preState:{}", preState ? preState->stateId() : 0));
}

void ActionStateIdle::OnExit(FSMState* nextState) {
    ActionState::OnExit(nextState);
    GameDebug::Log(fmt::format("Idle Exit  nextState:{}", nextState ? nextState->stateId() : 0));
}

}  // namespace game
