#pragma once
// Base of every enemy kind: a character that is also a block of its round. It hides its body
// while its round is ahead, starts its own behaviour when the round becomes current, plays the
// shared slice sound, drops its melee weapon, and tells its round once when it dies.
#include <string>
#include <vector>

#include "battle/Block.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "roles/BladeKillable.h"
#include "roles/RoleEntity.h"

namespace engine {
class Collider;
}

namespace game {

class BlockRound;
class MBattleController;
class WeaponEntity;

class EnemyEntity : public RoleEntity, public Block, public BladeKillable {
    LS_COMPONENT(EnemyEntity, RoleEntity)
public:
    // Seconds between two slice sounds of any enemies.
    static constexpr float SliceSoundInterval = 0.05f;
    // Extra wait before acting when the round was reached by moving on.
    static constexpr float DelayGotoAttackSeconds = 1.5f;
    // Enemies of a round ahead are hidden this long after the battle is set up.
    static constexpr float HideAheadDelay = 0.02f;
    static constexpr const char* DefaultSliceSound = "sound_slice";

    // Duration in seconds of one attack.
    float attackTime = 2;
    // The melee weapon; the first one among the children when unset.
    engine::Ref<WeaponEntity> weapon;
    // Blood effect placed when the enemy is sliced (optional).
    engine::Ref<engine::GameObject> bloodFXPref;
    // Extra seconds between activation and BeginAction.
    float delayActionTime = 0;
    // Battle sound of a slice; empty: "sound_slice".
    std::string sliceSound;

    // Block side. Setting dead delivers deadly damage; setting alive does nothing.
    bool isDead() const override { return dead(); }
    void SetIsDead(bool isDead) override;
    int round() const override { return m_Round; }
    void SetRound(int round) override { m_Round = round; }
    engine::GameObject* go() const override { return gameObject(); }
    // Hides the body of an enemy whose round is still ahead and takes it out of play until
    // then; kinds build their machine after.
    void Init(MBattleDataConfig* dataConfig) override;
    // Back in play, shows the body and schedules BeginAction towards the player. A dead enemy
    // stays as it is (the finished last round is activated again and again).
    void OnActive(bool delayGotoAttack) override;
    // Each kind starts its own behaviour towards the target.
    virtual void BeginAction(engine::Transform* target) = 0;

    // BladeKillable side.
    RoleEntity* bladeRole() override { return this; }
    // The slice sound, at most once per SliceSoundInterval across all enemies.
    void PlaySliceSound() override;

    // Drops the weapon: it falls under the battle controller and goes after a while.
    void LoseWeapon();
    // Tells the round once that this block died (deaths by the blade, a blast or the round).
    void ReportDeath();
    // Turns the body into a ragdoll (built from its model when it has no limbs yet); used for
    // enemies killed by a blast.
    void ShowBoomRagdoll();

    MBattleController* mBattleController();
    // The round among the parents, looked up again while it is missing.
    BlockRound* blockRound();
    engine::Transform* curChaseTarget() const { return m_CurChaseTarget.get(); }
    void SetCurChaseTarget(engine::Transform* t) { m_CurChaseTarget = t; }
    engine::Transform* curAttackTarget() const { return m_CurAttackTarget.get(); }
    void SetCurAttackTarget(engine::Transform* t) { m_CurAttackTarget = t; }
    bool attackEnd() const { return m_AttackEnd; }
    void SetAttackEnd(bool e) { m_AttackEnd = e; }
    bool killByBoom() const { return m_KillByBoom; }
    void SetKillByBoom(bool k) { m_KillByBoom = k; }
    // Shows or hides the visible body (the animation object).
    void ShowBody(bool show);
    // While its round is ahead an enemy is out of play: its colliders are off, so no blade cuts
    // or stops on it, no blast finds it and nothing bumps into it.
    bool outOfPlay() const { return m_OutOfPlay; }

    void ReceiveDamage(int damage) override;
    void ReceiveDeadlyDamage() override;

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Battle-clock time of the last slice sound of any enemy (for tests of the throttle).
    static float lastSliceSoundTime() { return s_LastPlaySoundTime; }
    static void ResetSliceSoundTime() { s_LastPlaySoundTime = 0; }

protected:
    // Switches off the enabled colliders of `tree` until the enemy comes into play: its own,
    // and those of parts that live beside it.
    void ParkColliders(engine::GameObject* tree);
    void SetOutOfPlay(bool out);

    int m_Round = 0;
    bool m_AttackEnd = false;
    bool m_KillByBoom = false;
    bool m_ReportedDeath = false;
    engine::Ref<BlockRound> m_BlockRound;
    engine::Ref<engine::Transform> m_CurChaseTarget;
    engine::Ref<engine::Transform> m_CurAttackTarget;
    bool m_OutOfPlay = false;
    std::vector<engine::Ref<engine::Collider>> m_ParkedColliders;

private:
    static inline float s_LastPlaySoundTime = 0;
};

}  // namespace game
