#pragma once
// The round's block for one hostage and its locks: dead (and the hostage freed) once every
// lock is cut. Until its round comes, the hostage and the locks are hidden.
#include <vector>

#include "battle/Block.h"
#include "engine/core/Behaviour.h"

namespace game {

class BlockRound;
class Hostage;
class HostageLock;

class HostageLockGroup : public engine::Behaviour, public Block {
    LS_COMPONENT(HostageLockGroup, engine::Behaviour)
public:
    // The hostage the locks hold; set in the template.
    engine::Ref<Hostage> hostage;
    // Every lock among the children, listed before the first frame.
    std::vector<engine::Ref<HostageLock>> locks;

    bool isDead() const override { return m_IsDead; }
    void SetIsDead(bool dead) override { m_IsDead = dead; }
    int round() const override { return m_Round; }
    void SetRound(int round) override { m_Round = round; }
    engine::GameObject* go() const override { return gameObject(); }
    void Init(MBattleDataConfig*) override {}
    // Shows the hostage and the locks again.
    void OnActive(bool delayGotoAttack) override;

    // A lock of the group was just cut.
    void OnLockKill(HostageLock* lock);
    // Whether every listed lock is cut (true for a group without locks).
    bool AllLocksCut() const;

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void SetPartsActive(bool active);

    bool m_IsDead = false;
    int m_Round = 0;
};

}  // namespace game
