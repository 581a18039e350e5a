/*
 * Sets off a one-time blast when a blade's collider enters the trigger or Explode is called
 * directly. Explode picks the living enemies out of the zone's overlap list, hands each to Blast,
 * spawns the effect and switches the barrel's object off. Blast kills at once but leaves the push
 * to a delayed action, which works from captured values and not from the barrel.
 */
#include "props/Barrel.h"

#include <algorithm>
#include <vector>

#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "blade/KnifeLightPlayer.h"
#include "enemies/EnemyEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"
#include "props/PropEffects.h"
#include "roles/ColliderOverlapChecker.h"
#include "roles/RagdollCtrl.h"

namespace game {

void Barrel::OnTriggerEnter(engine::Collider* other) {
    if (!other || m_Exploded) return;
    if (other->gameObject()->GetComponentInParent<KnifeLightPlayer>()) Explode();
}

void Barrel::Explode() {
    if (m_Exploded) return;
    // Set before any damage is dealt, so a call that comes back in during the blast returns at
    // once.
    m_Exploded = true;
    GameDebug::LogError("barrel explosion");
    if (ColliderOverlapChecker* checker = m_BoomChecker.get()) {
        std::vector<EnemyEntity*> hit;
        for (engine::Collider* col : checker->overlapColliders()) {
            auto* enemy = col->gameObject()->GetComponent<EnemyEntity>();
            // One blast per enemy, however many of its colliders are inside; the dead are left
            // where they lie.
            if (!enemy || enemy->dead() || std::find(hit.begin(), hit.end(), enemy) != hit.end()) continue;
            hit.push_back(enemy);
        }
        // Killing waits until the overlap list has been walked, so nothing Blast sets off can
        // change that list mid-loop.
        for (EnemyEntity* enemy : hit) Blast(enemy);
    }
    if (engine::GameObject* fx = explosionFXPref.get())
        Destroy(engine::Instantiate(fx, transform()->position(), engine::Quaternion::identity), FXLife);
    gameObject()->SetActive(false);
}

void Barrel::Blast(EnemyEntity* enemy) {
    enemy->ReceiveDeadlyDamage();
    enemy->SetKillByBoom(true);
    // Fixed at the moment of the blast, with one random factor per enemy. An enemy 2 units away
    // along x with factor 5 gets (10, 0, 0), so a more distant enemy is pushed harder. The + 1
    // keeps PushMax itself in the range.
    const engine::Vector3 push = (enemy->transform()->position() - transform()->position()) *
                                 float(engine::Random::Range(PushMin, PushMax + 1));
    engine::Ref<EnemyEntity> target = enemy;
    // The enemy may be gone when the delay ends, hence the Ref and the null checks. Every rigid
    // body found under rigidsParent gets the same full impulse.
    DoActionDelay::DelayAction(PushDelay, [target, push] {
        EnemyEntity* e = target.get();
        RagdollCtrl* ragdoll = e ? e->ragdollCtrl() : nullptr;
        engine::Transform* limbs = ragdoll ? ragdoll->rigidsParent.get() : nullptr;
        if (!limbs) return;
        for (engine::Rigidbody* rb : limbs->gameObject()->GetComponentsInChildren<engine::Rigidbody>())
            rb->AddForce(push, engine::ForceMode::Impulse);
    });
    PlayBattleSound("sound_explosion", transform()->position(), SoundVolume);
}

void Barrel::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("explosionFXPref", explosionFXPref);
    v.Field("m_BoomChecker", m_BoomChecker);
    v.Field("exploded", m_Exploded);
}

}  // namespace game
