/*
 * Turns a collider entering the goal volume into a win for the player it belongs to, and switches
 * the effect from hidden to shown.
 */
#include "battle/WinChecker.h"

#include "base/GameDebug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialize/FieldVisitor.h"
#include "roles/Player.h"

namespace game {

void WinChecker::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("winFX", winFX);
}

void WinChecker::Start() {
    if (engine::GameObject* fx = winFX.get()) fx->SetActive(false);
}

void WinChecker::OnTriggerEnter(engine::Collider* other) {
    Player* player = other ? other->gameObject()->GetComponent<Player>() : nullptr;
    // Filters out colliders without a Player and players already finished, so OnWinPrepare is not
    // repeated for an achieved player.
    if (!player || player->achieved() || player->dead()) return;
    GameDebug::LogError("player achieved!");
    player->OnWinPrepare();
    if (engine::GameObject* fx = winFX.get()) fx->SetActive(true);
}

}  // namespace game
