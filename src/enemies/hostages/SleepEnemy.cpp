#include "enemies/hostages/SleepEnemy.h"

#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "battle/BlockRound.h"
#include "blade/BladeContact.h"
#include "enemies/ActionStateChase.h"
#include "enemies/Idle2ChaseTransition.h"
#include "enemies/hostages/ActionStateEnemySleep.h"
#include "enemies/hostages/Hostage.h"
#include "enemies/hostages/HostageLock.h"
#include "enemies/hostages/HostageLockGroup.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/slicing/CharacterSlicer.h"
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"
#include "roles/MActionStateType.h"
#include "roles/PlayerActionFSM.h"
#include "roles/WeaponEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

void SleepEnemy::SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SleepEnemy::Init(MBattleDataConfig* dataConfig) {
    NormalEnemy::Init(dataConfig);
    // The soldier's machine with a sleep state in front: asleep until it has a target.
    PlayerActionFSM* m = playerActionFSM();
    if (!m) return;
    auto* sleep = m->Own(std::make_unique<ActionStateEnemySleep>(m));
    sleep->AddTransition(m->Own(std::make_unique<Idle2ChaseTransition>(m->GetAction<ActionStateChase>())));
    m->SetDefaultState(sleep);
}

void SleepEnemy::BeginAction(engine::Transform*) {}

void SleepEnemy::Start() {
    NormalEnemy::Start();
    targets.clear();
    if (BlockRound* r = blockRound()) {
        for (HostageLock* lock : r->GetComponentsInChildren<HostageLock>(true)) {
            targets.emplace_back(lock);
            lock->onBeKill.push_back([self = engine::Ref<SleepEnemy>(this)](HostageLock* cut) {
                if (SleepEnemy* e = self.get()) e->OnTargetBeRescue(cut);
            });
        }
    }
    if (WeaponEntity* w = weapon.get()) w->gameObject()->SetActive(false);
    SetShown(sleepFX.get(), true);
    SetShown(warningFX.get(), false);
}

HostageLock* SleepEnemy::LivingTarget() const {
    for (const auto& lock : targets) {
        HostageLockGroup* group = lock ? lock->hostageLockGroup() : nullptr;
        Hostage* hostage = group ? group->hostage.get() : nullptr;
        if (hostage && !hostage->dead()) return lock.get();
    }
    return nullptr;
}

void SleepEnemy::OnTargetBeRescue(HostageLock*) {
    GameDebug::Log("SleepEnemy -> OnTargetBeRescue");
    if (dead()) return;
    if (WeaponEntity* w = weapon.get()) w->gameObject()->SetActive(true);
    SetShown(sleepFX.get(), false);
    SetShown(warningFX.get(), true);
    // The delayed-action service outlives the scene: the guard may be gone by then.
    engine::Ref<SleepEnemy> self = this;
    DoActionDelay::DelayAction(reactionTime, [self] {
        SleepEnemy* e = self.get();
        if (!e) return;
        SetShown(e->warningFX.get(), false);
        // Killed while alarmed, it stays where it fell.
        if (e->dead()) return;
        if (HostageLock* living = e->LivingTarget())
            e->SetCurChaseTarget(living->transform());
        else if (!e->curChaseTarget() && !e->targets.empty() && e->targets.front())
            e->SetCurChaseTarget(e->targets.front()->transform());
    });
}

void SleepEnemy::Strike() {
    engine::Transform* target = curChaseTarget();
    ActionState* state = curAction();
    if (!target || !state || state->stateId() != MActionStateType::chase) return;
    if (GetDistance(target->position()) >= attackRange) return;
    SetCurAttackTarget(target);
    InputActionSign(ActionStateType::attack);
}

void SleepEnemy::Update() {
    NormalEnemy::Update();
    if (dead()) {
        if (engine::GameObject* fx = sleepFX.get(); fx && fx->activeSelf()) fx->SetActive(false);
        // A dead guard's machine no longer runs: it would sit on in its sleeping pose.
        if (!m_Fallen) {
            m_Fallen = true;
            if (ZRoleAnim* anim = roleAnim()) anim->SetAnimatorTrigger("Lose");
            LoseWeapon();
        }
        return;
    }
    if (m_BladeTouched) {
        ReceiveDeadlyDamage();
        PlaySliceSound();
        return;
    }
    // The attack volume only notices what enters it; a lock may already be inside it, so the
    // guard also strikes when it simply arrives.
    Strike();
}

void SleepEnemy::OnTriggerEnter(engine::Collider* other) {
    if (dead() || !PlayerBladeOf(other)) return;
    GameDebug::Log("hit knifelight:" + other->gameObject()->name());
    // A body that can be cut dies of the cut, which comes after this step's contacts: killed
    // here first, the cut would not count as the kill (no slow motion, no tick). The next
    // update still kills it should the cut miss.
    if (slicing::CharacterSlicer* body = sliceSample(); body && !body->IsDead()) {
        m_BladeTouched = true;
        return;
    }
    ReceiveDeadlyDamage();
    PlaySliceSound();
}

void SleepEnemy::VisitFields(engine::FieldVisitor& v) {
    NormalEnemy::VisitFields(v);
    v.Field("sleepFX", sleepFX);
    v.Field("warningFX", warningFX);
    v.Field("reactionTime", reactionTime);
}

}  // namespace game
