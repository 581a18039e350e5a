/*
 * Sets up one battle in a level scene and settles it at the end. Awake fetches the battle
 * controller and the configuration, builds a launch record for the root's user or for a privately
 * loaded one, and hands it to InitBattle. Start then links controller, panel and HUD through
 * listeners, if the HUD is wanted. GotoResultScene shows the result, pays the coins and cuts the
 * controller's listener link. These steps share m_Controller, which Awake fills, so Awake has to
 * run first.
 */
#include "battle/MBattleSceneController.h"

#include <exception>

#include "app/root/MGame.h"
#include "app/user/LocalUserData.h"
#include "app/user/MGameUser.h"
#include "base/GameDebug.h"
#include "battle/BattleResult.h"
#include "battle/MBattleController.h"
#include "battle/records/BattleData.h"
#include "battle/records/BattleDataConfig.h"
#include "battle/records/LevelMaps.h"
#include "engine/serialize/FieldVisitor.h"
#include "screens/BattleMainUI.h"
#include "screens/MBattleUIViewController.h"
#include "screens/PersonalResultPanelData.h"
#include "screens/ResultUIViewController.h"
#include "ui/ViewControllerNav.h"

namespace game {

MBattleSceneController::MBattleSceneController() = default;
MBattleSceneController::~MBattleSceneController() = default;

// m_OwnUser is filled only when Awake finds no root, so it takes precedence here; with neither a
// root nor a private user the result is null.
MGameUser* MBattleSceneController::gameUser() const {
    if (m_OwnUser) return m_OwnUser.get();
    MGame* root = MGame::instance();
    return root ? root->MUser() : nullptr;
}

MBattleController* MBattleSceneController::mBattleController() const {
    return dynamic_cast<MBattleController*>(m_Controller.get());
}

// Building a record has a side effect: it raises the stored played level. With 3 stored, launching
// level 4 gives firstTimeLevelGame true and stores 4, while replaying level 2 gives false and
// leaves 3.
std::unique_ptr<GameBattleData> MBattleSceneController::GetBattleData(const MGameUser* user, int level,
                                                                      int mapId,
                                                                      const MBattleDataConfig* config) {
    auto record = std::make_unique<GameBattleData>();
    record->level = level;
    record->mapId =
        LaunchMapId(level, mapId, config ? config->loopMaxLevel : BattleDataConfig().loopMaxLevel);
    // Compared before the store that follows, since afterwards the level would already count as
    // played.
    record->firstTimeLevelGame = MGame::HasPlayedLevel() < level;
    if (record->firstTimeLevelGame) MGame::SetHasPlayedLevel(level);
    BattlePlayerData me;
    me.playerId = 1;
    me.roleId = user ? user->curRoleId() : 0;
    record->players.push_back(me);
    BattlePlayerData other;
    other.playerId = 2;
    record->players.push_back(other);
    return record;
}

void MBattleSceneController::Awake() {
    m_Controller = GetComponentInChildren<MBattleController>();
    m_DataConfig = MBattleDataConfig::Load();
    try {
        MBattleController* battle = mBattleController();
        std::unique_ptr<GameBattleData> record;
        if (MGame* root = MGame::instance()) {
            record = GetBattleData(root->MUser(), root->curLoadLevel, Game::curMapId(), m_DataConfig.get());
        } else {
            // Opened on its own: a private user record from the save file.
            m_OwnUser = std::make_unique<MGameUser>();
            m_OwnUser->Init(*MGame::LoadLocalUserData());
            record = GetBattleData(m_OwnUser.get(), battle ? battle->level() : 0, Game::curMapId(),
                                   m_DataConfig.get());
        }
        if (battle)
            battle->InitBattle(record.get(), battle->myPlayerId(), m_DataConfig.get());
        else
            GameDebug::LogError(name() + ": no MBattleController below the battle scene controller");
    } catch (const std::exception& e) {
        GameDebug::LogException(e);
    }
}

void MBattleSceneController::VisitFields(engine::FieldVisitor& v) {
    BattleSceneController::VisitFields(v);
    v.Field("showBattleUI", showBattleUI);
}

void MBattleSceneController::Start() {
    if (showBattleUI) ShowBattleUI();
}

// The chain stops quietly at the first missing link (nav, HUD or panel), leaving the controller's
// listener as it was.
void MBattleSceneController::ShowBattleUI() {
    ViewControllerNav* nav = battleSceneNav();
    auto* hud = nav ? nav->LoadDisplay<MBattleUIViewController>() : nullptr;
    if (!hud) return;
    BattleMainUI* panel = hud->Init(m_Controller.get());
    if (!panel) return;
    panel->SetUiListener(hud);
    if (BattleController* battle = m_Controller.get()) battle->SetBattleListener(panel);
}

void MBattleSceneController::GotoResultScene(const BattleResult& result) {
    if (!m_Paid) {
        // Raised before any work, so a call arriving during the payout cannot pay again.
        m_Paid = true;
        PersonalResultPanelData data;
        data.level = result.level;
        data.mapId = result.mapId;
        data.win = result.win;
        data.star = result.star;
        data.coin = static_cast<int>(result.score);
        ResultUIViewController* display = battleSceneNav()->LoadDisplay<ResultUIViewController>();
        // UpdateCoin is given the new total: 120 coins and a score of 30 make 150, while the panel
        // shows just the 30.
        if (MGame* root = MGame::instance())
            if (MGameUser* user = root->MUser()) user->UpdateCoin(user->coin() + result.score, true);
        if (display) display->Init(data);
    }
    // Outside the m_Paid check, so a repeated call still detaches a listener set in the meantime.
    if (BattleController* battle = m_Controller.get()) battle->SetBattleListener(nullptr);
}

}  // namespace game
