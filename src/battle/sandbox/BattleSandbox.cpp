/*
 * Plays a battle on timers instead of input. Update waits for startAfter, starts the battle, then
 * kills one block per interval through KillNext until none is left, and finally sets win on the
 * controller. Each step reads the controller's state anew, so without a controller a frame does
 * nothing.
 */
#include "battle/sandbox/BattleSandbox.h"

#include "battle/Block.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/sandbox/SandboxBlock.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void BattleSandbox::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("startAfter", startAfter);
    v.Field("killInterval", killInterval);
}

MBattleController* BattleSandbox::battle() {
    if (!m_Battle) m_Battle = GetComponentInChildren<MBattleController>();
    return m_Battle.get();
}

void BattleSandbox::Start() {
    m_StartTime = engine::Time::time();
}

bool BattleSandbox::KillNext() {
    BlockRound* round = battle() ? battle()->curRound() : nullptr;
    if (!round) return false;
    for (Block* b : round->enemies()) {
        if (b->isDead()) continue;
        // Living enemies of other block types are passed over, so false can also mean that only
        // such blocks remain.
        if (auto* sb = dynamic_cast<SandboxBlock*>(b)) {
            sb->Kill();
            return true;
        }
    }
    return false;
}

void BattleSandbox::Update() {
    MBattleController* c = battle();
    if (!c) return;
    const float now = engine::Time::time();
    if (!c->GameStarted()) {
        if (startAfter >= 0 && now - m_StartTime >= startAfter) {
            c->GameStart();
            // The first kill waits a full interval: with both defaults at 0.5, the start comes at
            // 0.5 s and the first kill at about 1 s.
            m_LastKill = now;
        }
        return;
    }
    if (!c->GamePlaying() || killInterval <= 0 || now - m_LastKill < killInterval) return;
    m_LastKill = now;
    if (KillNext()) return;
    // Nothing left to kill in the last round: the sandbox's stand-in for reaching the goal.
    BlockRound* round = c->curRound();
    if (round && round->isLastRound && round->state() == BlockRound::State_Die) c->win = true;
}

}  // namespace game
