/*
 * Settles an enemy's death on entering the state, on top of what ActionStateDie does. The death
 * may already have been reported when the damage landed; ReportDeath lets only the first report
 * through.
 */
#include "enemies/ActionStateEnemyDie.h"

#include <string_view>

#include "battle/BattleController.h"
#include "battle/MBattleController.h"
#include "enemies/EnemyEntity.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "roles/Player.h"

namespace game {

void ActionStateEnemyDie::OnEnter(FSMState* preState) {
    ActionStateDie::OnEnter(preState);
    auto* e = dynamic_cast<EnemyEntity*>(role());
    if (!e) return;
    e->ReportDeath();
    MBattleController* battle = e->mBattleController();
    if (Player* player = battle ? battle->me() : nullptr)
        player->score += std::string_view(e->TypeName()) == "GiantEnemy" ? GiantScore : 1;
    if (e->killByBoom()) e->ShowBoomRagdoll();
    // Done before LoseWeapon, which moves the weapon out from under the enemy and so out of this
    // search.
    const int ignore = BattleController::layerIgnoreRaycast();
    for (engine::Collider* col : e->GetComponentsInChildren<engine::Collider>())
        col->gameObject()->SetLayer(ignore);
    e->LoseWeapon();
}

}  // namespace game
