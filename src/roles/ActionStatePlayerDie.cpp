/*
 * Runs the shared die entry, marks the battle as failed, then turns the weapon mesh under the
 * player's knife into a thrown physics body. A missing piece ends the rest, so the flag is set
 * before the knife is looked at.
 */
#include "roles/ActionStatePlayerDie.h"

#include "battle/MBattleController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "roles/Player.h"

namespace game {

void ActionStatePlayerDie::OnEnter(FSMState* preState) {
    ActionStateDie::OnEnter(preState);
    auto* player = dynamic_cast<Player*>(role());
    if (!player) return;
    if (MBattleController* battle = player->mBattleController()) battle->fail = true;
    if (!player->knife) return;
    auto* mesh = player->knife->gameObject()->GetComponentInChildren<engine::MeshFilter>();
    if (!mesh) return;
    engine::GameObject* weapon = mesh->gameObject();
    if (!weapon->GetComponent<engine::BoxCollider>()) weapon->AddComponent<engine::BoxCollider>();
    auto* rb = weapon->GetComponent<engine::Rigidbody>();
    if (!rb) rb = weapon->AddComponent<engine::Rigidbody>();
    // Must come before the impulses, which a kinematic body would ignore.
    rb->SetIsKinematic(false);
    // The impulse is (-0.45, 3, 0.3), so mostly upward.
    rb->AddForce(engine::Vector3{-0.15f, 1, 0.1f} * 3.0f, engine::ForceMode::Impulse);
    rb->AddTorque(engine::Vector3::right * 3.0f, engine::ForceMode::Impulse);
}

}  // namespace game
