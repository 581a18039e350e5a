// The player's walk transitions; both are false for a role that is not the player.
#include "roles/Idle2RunTransition.h"
#include "roles/Player.h"
#include "roles/Run2IdleTransition.h"

namespace game {

bool Idle2RunTransition::Meet() {
    auto* player = dynamic_cast<Player*>(role());
    return player && player->targetPos();
}

bool Run2IdleTransition::Meet() {
    auto* player = dynamic_cast<Player*>(role());
    return player && !player->targetPos();
}

}  // namespace game
