/*
 * Traces a collider back to the player's blade, and from there to the blade's host.
 */
#include "blade/BladeContact.h"

#include "battle/MBattleController.h"
#include "blade/KnifeLightPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "roles/Player.h"

namespace game {

KnifeLightPlayer* PlayerBladeOf(const engine::Collider* collider) {
    if (!collider) return nullptr;
    const int widget = MBattleController::layerWidget();
    // A negative layer index is refused, and the layer is compared before the parents are
    // searched, so colliders on other layers skip that search.
    if (widget < 0 || collider->gameObject()->layer() != widget) return nullptr;
    return collider->GetComponentInParent<KnifeLightPlayer>();
}

Player* PlayerOfBlade(const engine::Collider* collider) {
    KnifeLightPlayer* blade = PlayerBladeOf(collider);
    return blade ? blade->host.get() : nullptr;
}

}  // namespace game
