/*
 * Kills the player on contact, provided the Player component sits on the collider's own object;
 * other colliders are ignored.
 */
#include "battle/FailChecker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "roles/Player.h"

namespace game {

void FailChecker::OnTriggerEnter(engine::Collider* other) {
    if (Player* player = other ? other->gameObject()->GetComponent<Player>() : nullptr)
        player->ReceiveDeadlyDamage();
}

}  // namespace game
