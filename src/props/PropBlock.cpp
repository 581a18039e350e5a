/*
 * Holds a block's dead flag and reports its death to the round found among its parents.
 */
#include "props/PropBlock.h"

#include "battle/BlockRound.h"
#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void PropBlock::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("isDead", m_Dead);
}

BlockRound* PropBlock::blockRound() const {
    return GetComponentInParent<BlockRound>();
}

void PropBlock::Die() {
    if (m_Dead) return;
    // Set before the round is told, so that the round already sees this block as dead.
    m_Dead = true;
    if (BlockRound* r = blockRound()) r->OnBlockDie(this);
}

}  // namespace game
