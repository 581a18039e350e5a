/*
 * Keeps a block's life and activation state in plain fields and passes its death up to the
 * enclosing round.
 */
#include "battle/sandbox/SandboxBlock.h"

#include "battle/BlockRound.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace game {

void SandboxBlock::Init(MBattleDataConfig* dataConfig) {
    (void)dataConfig;
    m_Initialised = true;
}

void SandboxBlock::OnActive(bool delayGotoAttack) {
    ++m_Activations;
    m_DelayedActivation = delayGotoAttack;
}

void SandboxBlock::Kill() {
    if (m_Dead) return;
    // Set before OnBlockDie, so the round already sees this block as dead and a nested Kill
    // returns at once.
    m_Dead = true;
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>()) r->SetEnabled(false);
    if (BlockRound* round = GetComponentInParent<BlockRound>()) round->OnBlockDie(this);
}

}  // namespace game
