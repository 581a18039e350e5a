/*
 * Brings up the game root and launches levels. Awake stores the instance, then runs the virtual
 * PreInit and _Awake, where a derived root adds its parts; Start fills the user record and makes
 * sure there is an event system. A launch runs from LoadCurLevelGame through LoadGame to the
 * virtual GetBattleData, whose map id picks the scene. The selected level lives in Prefs, while
 * curLoadLevel and m_CurMapId keep what was launched last. The message methods share one notice
 * panel.
 */
#include "app/root/Game.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "app/LoadingSceneController.h"
#include "app/audio/AudioController.h"
#include "app/user/LocalUserData.h"
#include "base/Localization.h"
#include "battle/records/BattleData.h"
#include "battle/records/BattleDataConfig.h"
#include "battle/records/LevelMaps.h"
#include "engine/core/Application.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInputModule.h"
#include "ui/NoticePanel.h"
#include "ui/UITemplate.h"
#include "ui/ViewPath.h"

namespace game {

using engine::Prefs;

// Constructor and destructor are defined here because m_AdManager is a unique_ptr to a type the
// header only declares; destroying it needs the full type from AdManager.h.
Game::Game() = default;
Game::~Game() = default;

GameUser* Game::user() const {
    GameData* d = data();
    return d ? d->gameUser() : nullptr;
}

int Game::curLevel() const {
    GameUser* u = user();
    return u ? u->level() : 0;
}

int Game::s_CurLevel() {
    return Prefs::GetInt(CurLevelKey, UnsetLevel);
}
void Game::SetCurLevel(int level) {
    Prefs::SetInt(CurLevelKey, level);
}
int Game::curGuideStep() const {
    return Prefs::GetInt(GuideStepKey, 0);
}
void Game::SetCurGuideStep(int step) const {
    Prefs::SetInt(GuideStepKey, step);
}

engine::GameObject* Game::modelSceneParent() {
    if (!m_ModelSceneParent) m_ModelSceneParent = engine::GameObject::Create("ModelSceneParent");
    return m_ModelSceneParent.get();
}

void Game::Awake() {
    // Set before PreInit, so that code run from there can already reach the root through
    // Instance().
    _instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    PreInit();
    engine::Application::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    _Awake();
}

void Game::PreInit() {
    m_GameSetting = std::make_unique<GameSetting>();
    m_GameSetting->Load();
    // instance() creates the audio service if there is none yet, so it is there before any level
    // starts.
    m_GameSetting->AddAudioSettingListener(AudioController::instance());
}

void Game::Start() {
    engine::Application::SetTargetFrameRate(60);
    if (GameUser* u = user()) {
        // Without local data the user record keeps the values it was built with.
        if (std::unique_ptr<LocalUserData> local = GetLocalUserData()) u->Init(*local);
    }
    if (!engine::FindObjectOfType<engine::EventSystem>(true)) {
        engine::GameObject* go = engine::GameObject::Create("EventSystem");
        go->AddComponent<engine::EventSystem>();
        go->AddComponent<engine::PointerInputModule>();
        // The level scenes' screens take touches through it: it outlives the scene it was made in.
        engine::Object::DontDestroyOnLoad(go);
    }
}

void Game::OnDestroy() {
    if (m_GameSetting)
        if (AudioController* audio = AudioController::existing())
            m_GameSetting->RemoveAudioSettingListener(audio);
    if (_instance.get() == this) _instance.Reset();
}

int Game::LoopMaxLevel() const {
    // Without a configuration every level plays the first scene, the one sure to exist.
    BattleDataConfig* config = battleDataConfig();
    return config ? config->loopMaxLevel : 1;
}

void Game::LoadCurLevelGame() {
    // Before the first launch the stored value is -1, so a user at level 4 gets 4 stored and
    // LoadGame(4, 0) follows. Later launches keep the stored choice, even if it differs from the
    // user's level.
    if (s_CurLevel() == UnsetLevel) SetCurLevel(curLevel());
    LoadGame(s_CurLevel(), 0);
}

void Game::NextLevel() {
    if (s_CurLevel() == UnsetLevel) SetCurLevel(curLevel());
    const int next = s_CurLevel() + 1;
    SetCurLevel(next);
    // The user's level only rises here. With level 3 selected, a user at 3 goes up to 4, while a
    // user at 5 who replays level 3 stays at 5.
    if (GameUser* u = user(); u && u->level() < next) u->UpdateLevel(next);
}

void Game::LoadNextLevelGame(bool /*withFs*/) {
    NextLevel();
    LoadCurLevelGame();
}

void Game::LoadGame(int level, int mapId) {
    // With minLevel at 1, a request for level 0 launches level 1.
    if (level < minLevel) level = minLevel;
    curLoadLevel = level;
    std::unique_ptr<BattleData> record = GetBattleData(level, mapId);
    // The id completes the scene name: map 3 loads "Level3". It is stored before the load begins,
    // ready for the scene to read.
    m_CurMapId = record->mapId;
    // The record stays here: the level scene rebuilds its own from curLoadLevel and curMapId.
    LoadingSceneController::LoadScene(fmt::format("{}{}", LevelScenePrefix, m_CurMapId));
}

std::unique_ptr<BattleData> Game::GetBattleData(int level, int mapId) {
    auto record = std::make_unique<BattleData>();
    record->level = level;
    // A positive id wins; 0 or less maps the level onto the scenes up to LoopMaxLevel().
    record->mapId = mapId > 0 ? mapId : MapId2LoopMapId(level, LoopMaxLevel());
    BattlePlayerData player;
    if (GameUser* u = user()) {
        player.playerId = u->id();
        player.name = u->name();
    }
    record->players.push_back(player);
    return record;
}

NoticePanel* Game::noticePanel() {
    // If the panel cannot be made, the reference stays empty and the next call tries again.
    if (!m_NoticePanel)
        if (engine::GameObject* go = InstantiateUI(ViewPath::NoticePanel, transform()))
            m_NoticePanel = go->GetComponent<NoticePanel>();
    return m_NoticePanel.get();
}

NoticePanel* Game::ShowNoticePanel(const std::string& content, std::function<void()> onConfirm) {
    NoticePanel* panel = noticePanel();
    // Without a panel the callback is dropped uncalled, and the null result is what tells the
    // caller.
    if (panel)
        panel->Init(NoticePanelData(Localization::instance().GetValue("prompt"), content, "OK", "",
                                    std::move(onConfirm), nullptr));
    return panel;
}

NoticePanel* Game::ShowNoticePanelWithTwoBtn(const std::string& content, std::function<void()> onConfirm,
                                             std::function<void()> onCancel) {
    NoticePanel* panel = noticePanel();
    if (panel)
        panel->Init(NoticePanelData(Localization::instance().GetValue("prompt"), content, "OK",
                                    Localization::instance().GetValue("cancel"), std::move(onConfirm),
                                    std::move(onCancel)));
    return panel;
}

void Game::ShowMsg(const std::string& msg) {
    if (NoticePanel* panel = noticePanel()) panel->Init(NoticePanelData(msg, true));
}

void Game::HideMsg() {
    // Reads the member directly, so that hiding a message never creates the panel.
    if (NoticePanel* panel = m_NoticePanel.get()) panel->HideMsg();
}

}  // namespace game
