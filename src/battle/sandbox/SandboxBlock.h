#pragma once
// The simplest block, for the battle sandbox scene and tests: nothing but alive or dead. Kill
// hides its renderers and reports the death to its round.
#include "battle/Block.h"
#include "engine/core/Behaviour.h"

namespace game {

class SandboxBlock : public engine::Behaviour, public Block {
    LS_COMPONENT(SandboxBlock, engine::Behaviour)

    bool isDead() const override { return m_Dead; }
    void SetIsDead(bool dead) override { m_Dead = dead; }
    int round() const override { return m_Round; }
    void SetRound(int round) override { m_Round = round; }
    engine::GameObject* go() const override { return gameObject(); }
    void Init(MBattleDataConfig* dataConfig) override;
    void OnActive(bool delayGotoAttack) override;

    // Dies (once) and tells the round above.
    void Kill();
    // How often the round told this block that it became current.
    int activations() const { return m_Activations; }
    // Whether the last activation came from moving on.
    bool activatedByMovingOn() const { return m_DelayedActivation; }
    // Whether Init ran.
    bool initialised() const { return m_Initialised; }

private:
    bool m_Dead = false;
    int m_Round = 0;
    int m_Activations = 0;
    bool m_DelayedActivation = false;
    bool m_Initialised = false;
};

}  // namespace game
