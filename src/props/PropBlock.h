#pragma once
// A prop that counts for its round (a box wall, a cube wall): plainly alive or dead, with
// nothing to set up; once cleared it dies for good and its round checks at once.
#include "battle/Block.h"
#include "engine/core/Behaviour.h"

namespace game {

class BlockRound;

class PropBlock : public engine::Behaviour, public Block {
    LS_COMPONENT(PropBlock, engine::Behaviour)
public:
    bool isDead() const override { return m_Dead; }
    void SetIsDead(bool dead) override { m_Dead = dead; }
    int round() const override { return m_Round; }
    void SetRound(int round) override { m_Round = round; }
    engine::GameObject* go() const override { return gameObject(); }
    void Init(MBattleDataConfig*) override {}
    void OnActive(bool) override {}

    void VisitFields(engine::FieldVisitor& v) override;

    // The round among the parents, or null.
    BlockRound* blockRound() const;

protected:
    // Marks the block dead (once) and tells its round.
    void Die();

private:
    bool m_Dead = false;
    int m_Round = 0;
};

}  // namespace game
