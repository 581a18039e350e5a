/*
 * Marks the battle as won, stops the role and fires the Win trigger, all on entry.
 */
#include "roles/ActionStateWin.h"

#include "base/GameDebug.h"
#include "battle/MBattleController.h"
#include "engine/core/GameObject.h"
#include "roles/Player.h"
#include "roles/ZRoleAnim.h"

namespace game {

void ActionStateWin::OnEnter(FSMState* preState) {
    ActionState::OnEnter(preState);
    RoleEntity* r = role();
    if (!r) return;
    // Only a Player touches the battle's flag; another kind of role still stops and poses.
    if (auto* player = dynamic_cast<Player*>(r))
        if (MBattleController* battle = player->mBattleController()) battle->win = true;
    r->StopMove();
    if (ZRoleAnim* anim = r->roleAnim()) anim->SetAnimatorTrigger("Win");
    GameDebug::LogError(r->gameObject()->name() + " Win");
}

}  // namespace game
