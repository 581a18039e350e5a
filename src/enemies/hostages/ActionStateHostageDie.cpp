/*
 * Runs the shared death step, then shows the role's death display, and reports to the battle only
 * when the role really is a Hostage.
 */
#include "enemies/hostages/ActionStateHostageDie.h"

#include "battle/MBattleController.h"
#include "enemies/hostages/Hostage.h"

namespace game {

void ActionStateHostageDie::OnEnter(FSMState* preState) {
    ActionStateDie::OnEnter(preState);
    RoleEntity* r = role();
    if (!r) return;
    r->ShowDieGo();
    if (auto* hostage = dynamic_cast<Hostage*>(r))
        if (MBattleController* battle = hostage->mBattleControler()) battle->OnHostageDie(hostage);
}

}  // namespace game
