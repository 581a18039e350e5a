/*
 * Holds an enemy's life around its round: Init takes enemies of later rounds out of play, OnActive
 * brings them back and starts them after a delay, and the damage methods report the death.
 * Colliders and body are switched separately, so an enemy can be untouchable before it is hidden.
 * Delayed actions hold a Ref to the enemy and check it when they run, as it may be gone by then.
 */
#include "enemies/EnemyEntity.h"

#include "base/DelayDestroy.h"
#include "base/DoActionDelay.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ModelInstance.h"
#include "engine/serialize/FieldVisitor.h"
#include "props/PropEffects.h"
#include "roles/Player.h"
#include "roles/RagdollCtrl.h"
#include "roles/WeaponEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

// Only true has an effect; passing false does not revive.
void EnemyEntity::SetIsDead(bool isDead) {
    if (isDead) ReceiveDeadlyDamage();
}

MBattleController* EnemyEntity::mBattleController() {
    return dynamic_cast<MBattleController*>(battleController());
}

BlockRound* EnemyEntity::blockRound() {
    // Looked up again on each call for as long as no round is found.
    if (!m_BlockRound) m_BlockRound = GetComponentInParent<BlockRound>();
    return m_BlockRound.get();
}

void EnemyEntity::ShowBody(bool show) {
    if (ZRoleAnim* body = roleAnim()) body->gameObject()->SetActive(show);
}

void EnemyEntity::ParkColliders(engine::GameObject* tree) {
    if (!tree) return;
    for (engine::Collider* c : tree->GetComponentsInChildren<engine::Collider>(true)) {
        // Colliders that were already off are not noted, so coming back into play does not switch
        // them on.
        if (!c->enabled()) continue;
        c->SetEnabled(false);
        m_ParkedColliders.emplace_back(c);
    }
}

void EnemyEntity::SetOutOfPlay(bool out) {
    // Repeating the current state changes nothing.
    if (out == m_OutOfPlay) return;
    m_OutOfPlay = out;
    if (out) {
        ParkColliders(gameObject());
        return;
    }
    for (const auto& ref : m_ParkedColliders)
        if (engine::Collider* c = ref.get()) c->SetEnabled(true);
    m_ParkedColliders.clear();
}

void EnemyEntity::Init(MBattleDataConfig* dataConfig) {
    (void)dataConfig;
    MBattleController* battle = mBattleController();
    // Only rounds after the current one are held back: with round 0 current, an enemy of round 1
    // is parked and one of round 0 stays as it is.
    if (!battle || m_Round <= battle->curRoundIndex()) return;
    // At once, not with the body: a blade already flying must not meet it either.
    SetOutOfPlay(true);
    engine::Ref<EnemyEntity> self = this;
    DoActionDelay::DelayAction(HideAheadDelay, [self] {
        if (EnemyEntity* e = self.get()) e->ShowBody(false);
    });
}

void EnemyEntity::OnActive(bool delayGotoAttack) {
    if (dead()) return;
    SetOutOfPlay(false);
    ShowBody(true);
    MBattleController* battle = mBattleController();
    Player* player = battle ? battle->me() : nullptr;
    engine::Ref<engine::Transform> target = player ? player->transform() : nullptr;
    engine::Ref<EnemyEntity> self = this;
    // The extra wait is added to the enemy's own delay, not put in its place.
    const float delay = delayActionTime + (delayGotoAttack ? DelayGotoAttackSeconds : 0.0f);
    DoActionDelay::DelayAction(delay, [self, target] {
        EnemyEntity* e = self.get();
        // Checked again because the enemy may have been killed during the delay. The target may be
        // null here, when there was no player or it has gone since.
        if (e && !e->dead()) e->BeginAction(target.get());
    });
}

void EnemyEntity::PlaySliceSound() {
    if (!PassedSince(s_LastPlaySoundTime, SliceSoundInterval)) return;
    PlayBattleSound(sliceSound.empty() ? DefaultSliceSound : sliceSound.c_str(), transform()->position(), 1);
}

void EnemyEntity::LoseWeapon() {
    WeaponEntity* w = weapon.get();
    if (!w) return;
    // Cleared first, so a second call returns at the top and the attack state no longer finds a
    // weapon to arm.
    weapon = nullptr;
    w->Disactive();
    BattleController* battle = battleController();
    w->transform()->SetParent(battle ? battle->transform() : nullptr, true);
    // The dropped weapon needs a body that physics moves: an existing one is released from its
    // kinematic state and constraints, otherwise one is added. With the trigger flag off, its
    // collider is solid and can come to rest on things.
    if (engine::Rigidbody* rb = w->RigidBody()) {
        rb->SetIsKinematic(false);
        rb->SetConstraints(engine::RigidbodyConstraints::None);
    } else {
        w->gameObject()->AddComponent<engine::Rigidbody>();
    }
    if (engine::Collider* col = w->Collider()) col->SetIsTrigger(false);
    w->gameObject()->AddComponent<DelayDestroy>();
}

void EnemyEntity::ReportDeath() {
    // Both damage methods and the die state come through here, so the flag keeps the round from
    // hearing of one death twice. Damage that leaves the enemy alive ends here without setting it.
    if (m_ReportedDeath || !dead()) return;
    m_ReportedDeath = true;
    // A round ahead finds its dead blocks itself once it is current; finishing it now would
    // move the battle past the round being played.
    BlockRound* r = blockRound();
    if (r && r->active()) r->OnBlockDie(this);
}

void EnemyEntity::ShowBoomRagdoll() {
    RagdollCtrl* ragdoll = ragdollCtrl();
    if (!ragdoll) {
        ragdoll = gameObject()->AddComponent<RagdollCtrl>();
        m_RagdollCtrl = ragdoll;
    }
    if (ragdoll->showingRagdoll()) return;
    // Limbs are built only while the ragdoll has none, and must be handed over through
    // SetRigidsParent before ShowRagdoll is called.
    if (ragdoll->rigids().empty()) {
        // Living enemies carry no limb bodies (twenty of them would cost every physics step);
        // the limbs are made from the body's model when it falls.
        ZRoleAnim* body = roleAnim();
        auto* model = body ? body->GetComponentInChildren<engine::ModelInstance>() : nullptr;
        if (model && model->model()) {
            engine::BuildRagdoll(*model->model(), model->boneTransforms());
            ragdoll->SetRigidsParent(model->transform());
        }
    }
    ragdoll->ShowRagdoll();
}

void EnemyEntity::ReceiveDamage(int damage) {
    // The base class takes off the hit points first; ReportDeath then reads dead() to see whether
    // this hit was the last.
    RoleEntity::ReceiveDamage(damage);
    ReportDeath();
}

void EnemyEntity::ReceiveDeadlyDamage() {
    RoleEntity::ReceiveDeadlyDamage();
    ReportDeath();
}

void EnemyEntity::Start() {
    // Hit points were filled on creation; an enemy killed before its first frame stays dead.
    if (!weapon) weapon = GetComponentInChildren<WeaponEntity>();
    // Called for its side effect: it finds and stores the round early.
    blockRound();
}

void EnemyEntity::VisitFields(engine::FieldVisitor& v) {
    RoleEntity::VisitFields(v);
    v.Field("round", m_Round);
    v.Field("attackTime", attackTime);
    v.Field("weapon", weapon);
    v.Field("bloodFXPref", bloodFXPref);
    v.Field("delayActionTime", delayActionTime);
    v.Field("sliceSound", sliceSound);
    v.Field("killByBoom", m_KillByBoom);
    v.Field("attackEnd", m_AttackEnd);
    // Shown in scene dumps; what a file says is ignored (hit points decide).
    bool deadNow = dead();
    v.Field("isDead", deadNow);
}

}  // namespace game
