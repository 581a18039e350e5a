/*
 * Does all its work on entry: pose, stop, a log line and a layer change.
 */
#include "roles/ActionStateDie.h"

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "battle/BattleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "roles/RoleEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

void ActionStateDie::OnEnter(FSMState* preState) {
    ActionState::OnEnter(preState);
    RoleEntity* r = role();
    // Without a role the state is still entered, with its begin time already recorded.
    if (!r) return;
    if (ZRoleAnim* anim = r->roleAnim()) anim->SetAnimatorTrigger("Lose");
    r->StopMove();
    GameDebug::LogError(fmt::format("{} die begin  :{}", r->gameObject()->name(), engine::Time::time()));
    // This class has no exit step that puts the old layer back.
    r->gameObject()->SetLayer(BattleController::layerIgnoreRaycast());
}

}  // namespace game
