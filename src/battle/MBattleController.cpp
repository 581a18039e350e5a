/*
 * Drives a level from set-up to result. InitBattle must come first: it gathers the rounds,
 * initialises the player and installs the result checker, after which GameStart activates the
 * current round. Finished rounds call NextRound, which advances the index and walks the player to
 * the new marker. While the battle runs, _Update eases the time scale after slices; at the end
 * BattleFinish hands the checker's result to the listener. Objects are held through Refs and
 * looked up defensively, so a missing player, round or camera turns a call into a no-op.
 */
#include "battle/MBattleController.h"

#include <algorithm>

#include "app/root/Game.h"
#include "app/settings/GameSetting.h"
#include "base/Localization.h"
#include "base/ScreenshotHelper.h"
#include "battle/AchievedBattleResultChecker.h"
#include "battle/BlockRound.h"
#include "battle/IMBattleController.h"
#include "battle/records/BattleData.h"
#include "battle/records/BattleDataConfig.h"
#include "blade/SwordsmanCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/haptics/Haptics.h"
#include "roles/Player.h"

namespace game {

using engine::LayerMask;

namespace {

int Layer(const char* name) {
    return LayerMask::NameToLayer(name);
}
// A mask holds one bit per layer, so a layer numbered 8 has the mask 1 << 8 = 256. Number and mask
// are therefore not interchangeable.
LayerMask Mask(const char* name) {
    return LayerMask{LayerMask::GetMask({name})};
}

// The player's vibration switch: the root's settings, or the stored switch without a root.
bool VibrationOn() {
    if (Game* root = Game::Instance())
        if (GameSetting* s = root->gameSetting()) return s->vibration();
    // The default of 1 means a switch that was never stored counts as on; a stored value other
    // than 1 reads as off.
    return engine::Prefs::GetInt(GameSetting::VibrationKey, 1) == 1;
}

}  // namespace

int MBattleController::layerWidget() {
    return Layer(Layer_Widget_Name);
}
LayerMask MBattleController::LayerWidgetMask() {
    return Mask(Layer_Widget_Name);
}
int MBattleController::layerBlock() {
    return Layer(Layer_Block_Name);
}
LayerMask MBattleController::layerBlockMask() {
    return Mask(Layer_Block_Name);
}
int MBattleController::layerPlane() {
    return Layer(Layer_Plane_Name);
}
LayerMask MBattleController::layerPlaneMask() {
    return Mask(Layer_Plane_Name);
}
int MBattleController::layerPlane2() {
    return Layer(Layer_Plane2_Name);
}
LayerMask MBattleController::layerPlane2Mask() {
    return Mask(Layer_Plane2_Name);
}
int MBattleController::layerGround() {
    return Layer(Layer_Ground_Name);
}
LayerMask MBattleController::layerGroundMask() {
    return Mask(Layer_Ground_Name);
}
int MBattleController::layerPlayer() {
    return Layer(Layer_Player_Name);
}
LayerMask MBattleController::layerPlayerMask() {
    return Mask(Layer_Player_Name);
}
int MBattleController::layerEnemy() {
    return Layer(Layer_Enemy_Name);
}
LayerMask MBattleController::layerEnemyMask() {
    return Mask(Layer_Enemy_Name);
}
int MBattleController::layerVoxels() {
    return Layer(Layer_Voxels_Name);
}
LayerMask MBattleController::layerVoxelsMask() {
    return Mask(Layer_Voxels_Name);
}
int MBattleController::layerInetract() {
    return Layer(Layer_Inetract_Name);
}
LayerMask MBattleController::layerInetractMask() {
    return Mask(Layer_Inetract_Name);
}
int MBattleController::layerBoss() {
    return Layer(Layer_Boss_Name);
}
LayerMask MBattleController::layerBossMask() {
    return Mask(Layer_Boss_Name);
}

IMBattleController* MBattleController::IGameBattleController() const {
    return m_GameBattleListener.get();
}

IBattleControllerView* MBattleController::battleListener() const {
    return m_GameBattleListener.get();
}

// Passing null detaches the current listener, since the cast of a null pointer is null.
void MBattleController::SetBattleListener(IBattleControllerView* listener) {
    auto* mine = dynamic_cast<IMBattleController*>(listener);
    m_GameBattleListener = Holdable(mine) ? mine : nullptr;
}

BlockRound* MBattleController::curRound() const {
    // Covers an empty level as well as a start index past the end: with three rounds, index 3
    // gives null.
    if (m_CurRoundIndex < 0 || m_CurRoundIndex >= static_cast<int>(m_Rounds.size())) return nullptr;
    return m_Rounds[static_cast<size_t>(m_CurRoundIndex)].get();
}

void MBattleController::InitBattle(const GameBattleData* battleData, int myPlayerId,
                                   MBattleDataConfig* dataConfig) {
    Init(battleData, myPlayerId, dataConfig);
    // Init has logged the missing record; there is nothing to build a battle from.
    if (!battleData) return;
    m_MBattleDataConfig = dataConfig;
    m_FirstTimeLevel = battleData->firstTimeLevelGame;

    m_Rounds.clear();
    if (engine::Transform* root = logicItemsParent())
        for (BlockRound* r : root->GetComponentsInChildren<BlockRound>()) m_Rounds.emplace_back(r);
    const int last = static_cast<int>(m_Rounds.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        BlockRound* r = m_Rounds[static_cast<size_t>(i)].get();
        // Must precede r->Init, which compares the index with 0 to choose the initial state and
        // copies it into every block it collects.
        r->round = i;
        // With s_InitRound = 2 and four rounds, rounds 0 and 1 are switched off and round 2
        // becomes current. Switching off comes before r->Init, which collects active blocks only,
        // so the skipped rounds gather none.
        if (s_InitRound >= 1) {
            if (i < s_InitRound) r->gameObject()->SetActive(false);
            m_CurRoundIndex = s_InitRound;
        }
        r->Init(dataConfig, i == last);
    }

    // Dropping the cached player makes me() search again below the current logic items.
    m_Me = nullptr;
    if (Player* player = me()) {
        // Stays null when no record has myPlayerId; if several match, the last one wins.
        const BattlePlayerData* mine = nullptr;
        for (const BattlePlayerData& p : battleData->players)
            if (p.playerId == myPlayerId) mine = &p;
        player->Init(mine, dataConfig);
    }

    auto* checker = GetComponent<AchievedBattleResultChecker>();
    if (!checker) checker = gameObject()->AddComponent<AchievedBattleResultChecker>();
    m_BattleResultChecker = checker;
    // Cleared only after the loop above has read it, so a later battle starts at round 0 unless a
    // new start is set. m_CurRoundIndex keeps the value for this battle.
    s_InitRound = 0;
    checker->Init(this);

    // Uses the index chosen above, so a battle starting at a later round places the player at that
    // round's marker. Without a marker the player stays put.
    BlockRound* start = curRound();
    Player* player = me();
    if (start && player && start->playerPos)
        player->transform()->SetPositionAndRotation(start->playerPos->position(),
                                                    start->playerPos->rotation());
}

SwordsmanCamera* MBattleController::battleCam() {
    if (!m_BattleCam) m_BattleCam = GetComponentInChildren<SwordsmanCamera>();
    return m_BattleCam.get();
}

void MBattleController::ShowSkinCam() {
    if (SwordsmanCamera* cam = battleCam()) cam->ShowSkinCam();
}

void MBattleController::ShowNormalCam() {
    if (SwordsmanCamera* cam = battleCam()) cam->ShowNormalCam();
}

Player* MBattleController::me() {
    // Searches again whenever the reference is empty, so a player created late or replaced after
    // destruction is still found.
    if (!m_Me)
        if (engine::Transform* root = logicItemsParent())
            m_Me = root->gameObject()->GetComponentInChildren<Player>();
    return m_Me.get();
}

void MBattleController::GameStart() {
    BattleController::GameStart();
    // Round 0 is already in State_Active since its Init, but only this call notifies the blocks
    // and sets the blade speeds.
    if (BlockRound* r = curRound()) r->Active(false);
}

void MBattleController::NextRound() {
    if (gameEnd() || m_Rounds.empty()) return;
    // Clamped to the last index: with three rounds, successive calls from 0 give 1, 2, 2.
    m_CurRoundIndex = std::min(m_CurRoundIndex + 1, static_cast<int>(m_Rounds.size()) - 1);
    BlockRound* r = curRound();
    if (!r) return;
    r->Active(true);
    Player* player = me();
    if (!player || !r->playerPos) return;
    if (r->transitPos) {
        r->movingToTransit = true;
        engine::Ref<BlockRound> round = r;
        engine::Ref<Player> walker = player;
        // The second leg starts from the first one's callback. Both objects are captured as Refs
        // because either may be destroyed during the walk; the transit flag is cleared even if the
        // player is gone.
        player->MoveTo(r->transitPos.get(), 0.75f, [round, walker] {
            if (!round) return;
            round->movingToTransit = false;
            if (walker && round->playerPos) walker->MoveTo(round->playerPos.get(), 0.75f, nullptr);
        });
    } else {
        player->MoveTo(r->playerPos.get(), 1.5f, nullptr);
    }
}

void MBattleController::Slow() {
    if (!slowAtSlice) return;
    // Only records the moment; UpdateSlowMotion does the rest frame by frame. Another slice during
    // the dip restarts the hold.
    m_BeginSlowTime = engine::Time::time();
}

void MBattleController::UpdateSlowMotion() {
    if (!slowAtSlice) return;
    const float e = engine::Time::time() - m_BeginSlowTime;
    const float target = e <= SlowHoldSeconds ? SlowScale : 1.0f;
    // Each frame closes a quarter of the remaining gap: from 1 toward 0.2 the values run 1, 0.8,
    // 0.65, 0.5375. The step is per frame, so the easing's duration depends on the frame rate.
    m_CurSpeed += (target - m_CurSpeed) * SlowEaseStep;
    // Beyond the drive window the time scale is left alone. The initial m_BeginSlowTime of -2
    // already lies past the hold at time 0, so a battle does not open with a dip.
    if (e < SlowDriveSeconds) engine::Time::SetTimeScale(m_CurSpeed);
}

void MBattleController::Haptic() {
    const float now = engine::Time::time();
    if (now - s_LastHapticTime <= hapticMinInterval) return;
    if (!VibrationOn()) return;
    // Recorded only when a pulse really plays, so refused calls do not postpone the next one.
    // After a pulse at 5.00, a call at 5.08 is dropped and one at 5.11 plays.
    s_LastHapticTime = now;
    haptics::Haptics::Play(haptics::Pattern::Heavy);
}

void MBattleController::OnHostageDie(Hostage* hostage) {
    (void)hostage;
    if (Player* player = me()) player->ReceiveDeadlyDamage();
}

void MBattleController::OnUpdateRole(int skinId) {
    if (Player* player = me()) player->ShowSkin(skinId);
}

int MBattleController::skinId() {
    Player* player = me();
    return player ? player->roleId() : 0;
}

void MBattleController::OptPlayerTouch(engine::Vector2 pos) {
    if (gameEnd()) return;
    if (Player* player = me()) player->OptMove({pos.x, pos.y, 0});
}

void MBattleController::OptPlayerStop(engine::Vector2 pos) {
    // There is no gameEnd test here, unlike in OptPlayerTouch, so a stroke begun before the end
    // can still be closed.
    if (Player* player = me()) player->OptStop({pos.x, pos.y, 0});
}

bool MBattleController::battleFinished() const {
    // The checker is null until InitBattle has installed it, and the battle then counts as
    // unfinished.
    BattleResultChecker* c = m_BattleResultChecker.get();
    return c && c->battleFinished();
}

BattleResult MBattleController::GetBattleResult() const {
    BattleResultChecker* c = m_BattleResultChecker.get();
    return c ? c->GetBattleResult() : BattleResult{};
}

void MBattleController::BattleFinish() {
    const BattleResult result = GetBattleResult();
    if (IBattleControllerView* l = battleListener()) l->OnBattleEnd(result);
    // _Update stops easing once the battle has ended, so without this reset a final slice could
    // leave the game running slowly.
    engine::Time::SetTimeScale(1);
}

void MBattleController::_Update() {
    if (gameEnd()) return;
    UpdateSlowMotion();
    DevelopmentKeys();
}

void MBattleController::DevelopmentKeys() {
    // Once per press: a held key must not take a screenshot, or pop the notice again, every frame.
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) ScreenshotHelper::Capture();
    if (engine::Input::GetKeyDown(engine::KeyCode::T))
        if (Game* root = Game::Instance())
            root->ShowNoticePanel(Localization::instance().GetValue("ad_not_ready"));
}

void MBattleController::VisitFields(engine::FieldVisitor& v) {
    BattleController::VisitFields(v);
    // Only the slow-motion switch is a stored field; the rounds, the current index and the win and
    // fail flags are runtime state.
    v.Field("slowAtSlice", slowAtSlice);
}

}  // namespace game
