/*
 * Turns trigger contacts into damage while the weapon is in its attack state. OnTriggerEnter picks
 * the role from the touched collider and hands it to OnHitRole, which checks that both sides are
 * alive, deals the damage and then adds the effect and the sound.
 */
#include "roles/WeaponEntity.h"

#include "app/audio/AudioController.h"
#include "base/DelayDestroy.h"
#include "base/ResourceManager.h"
#include "battle/MBattleController.h"
#include "enemies/hostages/Hostage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"
#include "roles/Player.h"
#include "roles/RoleEntity.h"

namespace game {

engine::Rigidbody* WeaponEntity::RigidBody() const {
    return GetComponent<engine::Rigidbody>();
}

void WeaponEntity::Awake() {
    // The holder is above the weapon, not the weapon's own object.
    if (engine::Transform* parent = transform()->parent())
        m_Host = parent->gameObject()->GetComponentInParent<RoleEntity>();
    m_Collider = GetComponentInChildren<engine::Collider>();
}

void WeaponEntity::OnTriggerEnter(engine::Collider* other) {
    if (state != State_Attack || !other) return;
    engine::GameObject* go = other->gameObject();
    // The player is searched for upward from the touched object, so a collider on a child part
    // counts. A hostage must be on the touched object itself.
    if (go->layer() == MBattleController::layerPlayer())
        OnHitRole(go->GetComponentInParent<Player>());
    else if (auto* hostage = go->GetComponent<Hostage>())
        OnHitRole(hostage);
}

void WeaponEntity::OnHitRole(RoleEntity* role) {
    // A null role is an ordinary input, since the player search can find none. A weapon without a
    // host still hits.
    if (!role || role->dead() || (m_Host && m_Host->dead())) return;
    role->ReceiveDamage(attackForce);
    // The damage is already dealt here; without an end marker both the effect and the sound are
    // left out.
    if (!trailEndPoint) return;
    if (auto* fx = ResourceManager::Load<engine::GameObject>("Scene/Battle/Effects/HitPlayerFX")) {
        engine::GameObject* go =
            engine::Instantiate(fx, trailEndPoint->position(), engine::Quaternion::identity);
        go->AddComponent<DelayDestroy>()->lifeTime = 1;
    }
    if (AudioController* audio = AudioController::instance())
        audio->PlayBattleSound("sound_hit", transform()->position(), 1.0f);
}

void WeaponEntity::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("state", state);
    v.Field("trailStartPoint", trailStartPoint);
    v.Field("trailEndPoint", trailEndPoint);
    v.Field("attackForce", attackForce);
}

}  // namespace game
