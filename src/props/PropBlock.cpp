#include "props/PropBlock.h"

#include "battle/BlockRound.h"
#include "engine/core/GameObject.h"

namespace game {

BlockRound* PropBlock::blockRound() const { return GetComponentInParent<BlockRound>(); }

void PropBlock::Die() {
    if (m_Dead) return;
    m_Dead = true;
    if (BlockRound* r = blockRound()) r->OnBlockDie(this);
}

}  // namespace game
