/*
 * Tracks the blocks of one stop in the level and decides when that stop is done. Init collects the
 * blocks, Active wakes them and sets the blade speeds, and CheckBlockDie, run from death reports
 * and from a periodic poll, ends the round. Ending it adds score and schedules the controller's
 * NextRound, which activates the following round.
 */
#include "battle/BlockRound.h"

#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "battle/Block.h"
#include "battle/MBattleController.h"
#include "blade/KnifeLightPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "roles/Player.h"

namespace game {

namespace {
constexpr float kPeriodicCheckSeconds = 1.0f;
}

// Returns a fresh list, so a block added while a caller is looping over it does not disturb the
// loop. Destroyed blocks are skipped here but their empty references stay in m_Enemies.
std::vector<Block*> BlockRound::enemies() const {
    std::vector<Block*> out;
    for (const auto& b : m_Enemies)
        if (Block* block = b.get()) out.push_back(block);
    return out;
}

MBattleController* BlockRound::mBattleController() const {
    if (!m_Controller) m_Controller = GetComponentInParent<MBattleController>();
    return m_Controller.get();
}

void BlockRound::Init(MBattleDataConfig* dataConfig, bool isLast) {
    if (round == 0) m_State = State_Active;
    isLastRound = isLast;
    m_Enemies.clear();
    for (Block* b : GetComponentsInChildren<Block>()) {
        m_Enemies.emplace_back(b);
        // The index goes in before Init, as Block's contract demands; Add keeps the same order.
        b->SetRound(round);
        b->Init(dataConfig);
    }
}

void BlockRound::Add(Block* block) {
    // The round keeps weak references, which only objects can give.
    if (!block || !dynamic_cast<engine::Object*>(block)) {
        GameDebug::LogError("BlockRound.Add: not a block component");
        return;
    }
    block->SetRound(round);
    MBattleController* c = mBattleController();
    block->Init(c ? c->mBattleDataConfig() : nullptr);
    m_Enemies.emplace_back(block);
}

void BlockRound::Active(bool delay) {
    m_State = State_Active;
    for (Block* b : enemies()) b->OnActive(delay);
    MBattleController* c = mBattleController();
    Player* player = c ? c->me() : nullptr;
    if (!player) return;
    // A speed of 0 or less falls back to the blade's own, so a faster round does not leak its
    // speed into the next one.
    for (KnifeLightPlayer* blade : {player->knifeLight1(), player->knifeLight2()})
        if (blade) blade->speed = knifeLightSpeed > 0 ? knifeLightSpeed : blade->originalSpeed();
}

void BlockRound::OnBlockDie(Block* enemy) {
    (void)enemy;
    CheckBlockDie();
}

void BlockRound::SetAllEnemyDie() {
    for (Block* b : enemies()) b->SetIsDead(true);
}

void BlockRound::CheckBlockDie() {
    // State_Die lets a finished round score and schedule NextRound only once, however many reports
    // or polls follow, until Active resets the state.
    if (m_State == State_Die) return;
    // Starts true, so a round with no blocks, or whose blocks have all been destroyed, counts as
    // finished.
    bool allDead = true;
    for (Block* b : enemies()) {
        if (!b->go()) continue;
        allDead = allDead && b->isDead();
    }
    if (!allDead) return;
    m_State = State_Die;
    engine::Ref<MBattleController> controller = mBattleController();
    if (MBattleController* c = controller.get())
        if (Player* player = c->me()) player->score += 10;
    // The callback holds a Ref instead of a raw pointer, because the controller may be destroyed
    // during the delay; the Ref then reads as null and nothing happens.
    DoActionDelay::DelayAction(delayGoNextTime, [controller] {
        if (MBattleController* c = controller.get()) c->NextRound();
    });
}

void BlockRound::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("transitPos", transitPos);
    v.Field("playerPos", playerPos);
    v.Field("camRot", camRot);
    v.Field("useAccurateLineMesh", useAccurateLineMesh);
    v.Field("knifeLightSpeed", knifeLightSpeed);
    v.Field("delayGoNextTime", delayGoNextTime);
    // InitBattle overwrites round and isLastRound, so the loaded values do not outlast battle
    // set-up.
    v.Field("round", round);
    v.Field("isLastRound", isLastRound);
}

void BlockRound::Start() {
    engine::Transform* stand = playerPos.get();
    if (!stand) return;
    MBattleController* c = mBattleController();
    // Rounds ahead are approached from behind: the player stops one unit short of the marker.
    if (c && round > c->curRoundIndex()) stand->SetPosition(stand->TransformPoint(engine::Vector3{0, 0, -1}));
    stand->gameObject()->SetActive(false);
}

// Polling catches blocks that were destroyed without reporting a death through OnBlockDie.
void BlockRound::Update() {
    if (m_State != State_Active) return;
    const float now = engine::Time::time();
    if (now - m_LastCheckTime <= kPeriodicCheckSeconds) return;
    m_LastCheckTime = now;
    CheckBlockDie();
}

}  // namespace game
