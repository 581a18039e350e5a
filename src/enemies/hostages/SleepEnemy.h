#pragma once
// A guard asleep beside a hostage. Its round's start does not wake it; cutting any lock of its
// round does: after a moment of alarm it walks to a lock whose hostage still lives and strikes
// there. Any touch of the player's blade kills it.
#include <vector>

#include "enemies/NormalEnemy.h"

namespace game {

class HostageLock;

class SleepEnemy : public NormalEnemy {
    LS_COMPONENT(SleepEnemy, NormalEnemy)
public:
    // The locks it watches: every lock of its round, listed before the first frame.
    std::vector<engine::Ref<HostageLock>> targets;
    // Shown while asleep.
    engine::Ref<engine::GameObject> sleepFX;
    // Shown during the reaction time.
    engine::Ref<engine::GameObject> warningFX;
    // Seconds from waking to moving.
    float reactionTime = 0.6f;

    // Sleep, then chase, strike and die as a normal enemy does.
    void Init(MBattleDataConfig* dataConfig) override;
    // The round's start alone does not wake it.
    void BeginAction(engine::Transform* target) override;
    // A watched lock was cut: wakes up and, after the reaction time, goes for a living hostage.
    void OnTargetBeRescue(HostageLock* lock);
    // The first watched lock whose hostage is alive, or null.
    HostageLock* LivingTarget() const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Strike();
    static void SetShown(engine::GameObject* go, bool shown);

    bool m_Fallen = false;
    // Touched by the blade while its body could still be cut.
    bool m_BladeTouched = false;
};

}  // namespace game
