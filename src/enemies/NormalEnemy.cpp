/*
 * Drives a foot soldier from waiting to its death. Init builds the action machine, and BeginAction
 * supplies the chase target that moves it from idle to chase. The attack volume, placed beside the
 * enemy in Start and carried along by Update, turns a close arrival into an attack. A cut reported
 * by the slicer kills the enemy, throws the pieces apart and schedules their removal. Once dead,
 * Update runs only DeadUpdate, which reports the death and lets a blast victim fall.
 */
#include "enemies/NormalEnemy.h"

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "enemies/ActionStateChase.h"
#include "enemies/ActionStateEnemyAttack.h"
#include "enemies/ActionStateEnemyDie.h"
#include "enemies/Chase2RunTransition.h"
#include "enemies/Die2IdleTransition.h"
#include "enemies/EnemyAttack2IdleTransition.h"
#include "enemies/Idle2ChaseTransition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/slicing/CharacterSlicer.h"
#include "roles/ActionStateIdle.h"
#include "roles/Any2AttackTransition.h"
#include "roles/Any2DieTransition.h"
#include "roles/AnyState.h"
#include "roles/ColliderTrigger.h"
#include "roles/Player.h"
#include "roles/PlayerActionFSM.h"
#include "roles/ZRoleAnim.h"

namespace game {

// Builds the states first and then links them, since each transition needs the state it leads to.
// The machine owns every state and transition through Own, so the raw pointers here stay valid as
// long as the returned machine lives.
std::unique_ptr<PlayerActionFSM> NormalEnemy::InitEnemyActionFSM(BattleController* battle,
                                                                 EnemyEntity* enemy) {
    auto fsm = std::make_unique<PlayerActionFSM>(battle, enemy);
    PlayerActionFSM* m = fsm.get();
    auto* idle = m->Own(std::make_unique<ActionStateIdle>(m));
    auto* chase = m->Own(std::make_unique<ActionStateChase>(m));
    // The duration is passed by value while building: a later change of attackTime does not reach
    // this state. Without an enemy it is 2 seconds.
    auto* attack = m->Own(std::make_unique<ActionStateEnemyAttack>(m, enemy ? enemy->attackTime : 2.0f));
    auto* die = m->Own(std::make_unique<ActionStateEnemyDie>(m));
    m->anyState()->AddTransition(m->Own(std::make_unique<Any2DieTransition>(die)));
    idle->AddTransition(m->Own(std::make_unique<Idle2ChaseTransition>(chase)));
    idle->AddTransition(m->Own(std::make_unique<Any2AttackTransition>(attack)));
    chase->AddTransition(m->Own(std::make_unique<Any2AttackTransition>(attack)));
    // Losing the chase target while chasing leads into the attack state, not back to idle.
    chase->AddTransition(m->Own(std::make_unique<Chase2RunTransition>(attack)));
    die->AddTransition(m->Own(std::make_unique<Die2IdleTransition>(idle)));
    attack->AddTransition(m->Own(std::make_unique<EnemyAttack2IdleTransition>(attack, idle)));
    m->SetDefaultState(idle);
    return fsm;
}

void NormalEnemy::Init(MBattleDataConfig* dataConfig) {
    // The base comes first because outOfPlay() below depends on what it decides for this round.
    EnemyEntity::Init(dataConfig);
    // The attack volume may already live beside the enemy.
    if (ColliderTrigger* trigger = checkAttackCol.get();
        trigger && outOfPlay() && !trigger->transform()->IsChildOf(transform()))
        ParkColliders(trigger->gameObject());
    SetPlayerActionFSM(InitEnemyActionFSM(battleController(), this));
}

// The base shows the body of every enemy it activates, so one that waits for the player to come
// near has to be hidden again after that call, not before.
void NormalEnemy::OnActive(bool delayGotoAttack) {
    if (dead()) return;
    EnemyEntity::OnActive(delayGotoAttack);
    if (showDistance > 0) ShowBody(false);
}

// An enemy with no speed gets no chase target here, so Idle2ChaseTransition stays false and it
// remains where it stands.
void NormalEnemy::BeginAction(engine::Transform* target) {
    if (speed() > 0) SetCurChaseTarget(target);
}

void NormalEnemy::Awake() {
    EnemyEntity::Awake();
    // The search has to happen before Start moves the volume out of the children, where it would
    // no longer be found.
    if (!checkAttackCol) checkAttackCol = GetComponentInChildren<ColliderTrigger>();
    if (ColliderTrigger* trigger = checkAttackCol.get()) {
        // The handler holds a Ref instead of a bare this, because the volume is a separate object
        // and may outlive the enemy by a moment.
        trigger->onTriggerEnter = [self = engine::Ref<NormalEnemy>(this)](ColliderTrigger* t,
                                                                          engine::Collider* other) {
            if (NormalEnemy* e = self.get()) e->DoOnColliderTriggerEnter(t, other);
        };
    }
    m_SliceSample = GetComponentInChildren<slicing::CharacterSlicer>();
    if (slicing::CharacterSlicer* slicer = m_SliceSample.get()) {
        slicer->onSliced.AddHandler([self = engine::Ref<NormalEnemy>(this)](const slicing::SliceResult& r) {
            if (NormalEnemy* e = self.get()) e->DoOnBeSlice(r);
        });
    }
}

void NormalEnemy::Start() {
    EnemyEntity::Start();
    // The volume stays upright while the enemy turns; Update keeps it at the enemy. Moved out
    // here, not on creation, so that it is created with the enemy's tree first.
    if (ColliderTrigger* trigger = checkAttackCol.get())
        trigger->transform()->SetParent(transform()->parent(), true);
    if (showDistance > 0) ShowBody(false);
}

void NormalEnemy::OnDestroy() {
    // The attack volume lives beside the enemy, not below it.
    if (ColliderTrigger* trigger = checkAttackCol.get()) Destroy(trigger->gameObject());
}

void NormalEnemy::Update() {
    // Returning here skips the base update for the dead, and the volume is no longer moved along.
    if (dead()) {
        DeadUpdate();
        return;
    }
    EnemyEntity::Update();
    if (ColliderTrigger* trigger = checkAttackCol.get())
        trigger->transform()->SetPosition(transform()->position());
    // The distance test runs on every fifth frame only, so the body may appear up to four frames
    // late.
    if (engine::Time::frameCount() % 5 == 0) UpdateShowDistance();
}

void NormalEnemy::DeadUpdate() {
    // Called on every dead frame; the base passes the report to the round just once.
    ReportDeath();
    // The machine of a dead soldier no longer runs, so a blast victim would stay standing
    // while the blast pushes its limbs: it falls here instead.
    if (!m_KillByBoom || m_BoomHandled) return;
    // Set before the fall so that the ragdoll and the weapon drop happen a single time.
    m_BoomHandled = true;
    ShowBoomRagdoll();
    LoseWeapon();
}

void NormalEnemy::UpdateShowDistance() {
    if (showDistance <= 0) return;
    BlockRound* r = blockRound();
    ZRoleAnim* body = roleAnim();
    engine::Transform* target = curChaseTarget();
    // A body already visible ends the check, so this method only ever reveals and never hides
    // again when the player steps back.
    if (!r || !r->active() || !body || body->gameObject()->activeSelf() || !target) return;
    Player* player = target->gameObject()->GetComponent<Player>();
    if (!player || player->inMoving()) return;
    // The limit itself is still too far: with showDistance 5, a target at 5.0 leaves the body
    // hidden and one at 4.9 shows it.
    if (GetDistance(target->position()) < showDistance) ShowBody(true);
}

// The entering collider is just the cue; what counts is the distance to the chase target. With
// attackRange 2, a target at 2.0 is ignored and one at 1.9 is attacked. An entry that comes too
// early is not retried here until something enters again.
void NormalEnemy::DoOnColliderTriggerEnter(ColliderTrigger* trigger, engine::Collider* other) {
    (void)trigger;
    (void)other;
    BattleController* battle = battleController();
    engine::Transform* target = curChaseTarget();
    if (!battle || !battle->GameStarted() || dead() || !target) return;
    if (GetDistance(target->position()) >= attackRange) return;
    // Stored before the attack is signalled, so that whatever the signal starts can already read
    // the target.
    SetCurAttackTarget(target);
    InputActionSign(ActionStateType::attack);
}

// Either piece may be null, so each step tests for it. The order matters: whether this cut kills
// is read before the deadly damage, after which dead() would no longer tell.
void NormalEnemy::DoOnBeSlice(const slicing::SliceResult& result) {
    GameDebug::LogError("enemy on sliced");
    engine::GameObject* negative = result.negative.get();
    engine::GameObject* positive = result.positive.get();
    for (engine::GameObject* piece : {negative, positive})
        if (piece) piece->transform()->SetParent(transform(), true);
    // Only the cut that kills slows the battle and ticks: one already dead (a blast victim) is
    // not a kill.
    const bool kill = !dead();
    ReceiveDeadlyDamage();
    LoseWeapon();
    PlaySliceSound();
    for (engine::GameObject* piece : {negative, positive}) {
        if (!piece) continue;
        // A piece needs a rigidbody for the pushes below to move it.
        if (!piece->GetComponent<engine::Rigidbody>()) piece->AddComponent<engine::Rigidbody>();
        for (engine::SkinnedMeshRenderer* smr :
             piece->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
            // A box about the piece's own origin (the renderer's space), so the flying pieces
            // are never culled wherever the level lies.
            smr->SetLocalBounds(
                engine::Bounds(engine::Vector3::zero, engine::Vector3::one * PieceBoundsSize));
            if (engine::Material* m = dieMat.get()) smr->SetSharedMaterial(m);
        }
    }
    // The push goes to each rigidbody in the piece, and as an impulse it is divided by mass: a
    // body of mass 2 gains (-3, 3, 0) in velocity. The other piece is pushed the opposite way
    // along x and downwards.
    if (positive)
        for (engine::Rigidbody* rb : positive->GetComponentsInChildren<engine::Rigidbody>())
            rb->AddForce(PositivePush, engine::ForceMode::Impulse);
    if (negative)
        for (engine::Rigidbody* rb : negative->GetComponentsInChildren<engine::Rigidbody>())
            rb->AddForce(NegativePush, engine::ForceMode::Impulse);
    if (engine::GameObject* blood = bloodFXPref.get())
        engine::Instantiate(blood, transform()->position() + BloodOffset, engine::Quaternion::identity);
    // Pieces cut from these later go with them.
    for (engine::GameObject* piece : {negative, positive})
        if (piece) slicing::SliceTarget::DestroyPieceAfter(piece, delayDestroyTime);
    // A corpse that is cut still gets its pieces, blood and cleanup, but nothing after this line.
    if (!kill) return;
    // The kill is felt as well as seen: one tick, however many fall at once.
    MBattleController::Haptic();
    if (slowAtSlice)
        if (MBattleController* battle = mBattleController()) battle->Slow();
}

std::string NormalEnemy::ToString() const {
    return fmt::format("[{}  attackEnd:{}]  round:{}", gameObject()->name(), m_AttackEnd, m_Round);
}

// m_SliceSample and m_BoomHandled are left out: the first is looked up in Awake, the second is
// state of the running game.
void NormalEnemy::VisitFields(engine::FieldVisitor& v) {
    EnemyEntity::VisitFields(v);
    v.Field("checkAttackCol", checkAttackCol);
    v.Field("attackRange", attackRange);
    v.Field("slowAtSlice", slowAtSlice);
    v.Field("showDistance", showDistance);
    v.Field("delayDestroyTime", delayDestroyTime);
    v.Field("dieMat", dieMat);
}

}  // namespace game
