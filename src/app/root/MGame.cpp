/*
 * Completes the game root with the user data, ads and battle configuration, and decides when play
 * begins. PreInit builds the data holder and the ad objects, and _Awake loads the configuration
 * after it. BeginGameContent can be reached from the end of the splash or from the timer set in
 * Start; the first to arrive loads the level and starts the music.
 */
#include "app/root/MGame.h"

#include "ads/AdManager.h"
#include "ads/AnalyticsEvents.h"
#include "ads/MediationAdController.h"
#include "app/audio/Audio.h"
#include "app/audio/AudioController.h"
#include "app/user/UserDataFile.h"
#include "base/DoActionDelay.h"
#include "base/ScreenshotHelper.h"
#include "battle/records/BattleData.h"
#include "battle/records/LevelMaps.h"
#include "engine/core/Prefs.h"
#include "engine/input/Input.h"

namespace game {

using engine::Prefs;

// Null when there is no root, or when the root is not an MGame.
MGame* MGame::instance() {
    return dynamic_cast<MGame*>(Game::Instance());
}

MGameUser* MGame::MUser() const {
    return dynamic_cast<MGameUser*>(user());
}

void MGame::SetData(std::unique_ptr<GameData> data) {
    // Ownership moves only after the cast succeeds; a holder of another type is destroyed with the
    // argument, and m_GameData ends up empty.
    if (auto* m = dynamic_cast<MGameData*>(data.get())) {
        data.release();
        m_GameData.reset(m);
    } else {
        m_GameData.reset();
    }
}

int MGame::HasPlayedLevel() {
    return Prefs::GetInt(HasPlayedLevelKey, 0);
}
void MGame::SetHasPlayedLevel(int level) {
    Prefs::SetInt(HasPlayedLevelKey, level);
}

std::unique_ptr<LocalUserData> MGame::LoadLocalUserData() {
    return std::make_unique<MLocalUserData>(UserDataFile::LoadOrCreate());
}

void MGame::PreInit() {
    Game::PreInit();
    m_GameData = std::make_unique<MGameData>();
    m_AdManager = std::make_unique<AdManager>();
    engine::GameObject* adObject = engine::GameObject::Create("MediationAdController");
    engine::Object::DontDestroyOnLoad(adObject);
    MediationAdController* controller = adObject->AddComponent<MediationAdController>();
    m_AdController = controller;
    engine::Ref<MGame> self = this;
    // Set before Init, so that a splash ending during that call is not missed.
    controller->onSplashEnd = [self] {
        if (self) self->BeginGameContent();
    };
    m_AdManager->Init({controller});
    AnalyticsEvents::SendStartupMarker();
}

void MGame::_Awake() {
    m_BattleDataConfig = MBattleDataConfig::Load();
}

void MGame::Start() {
    Game::Start();
    engine::Ref<MGame> self = this;
    // Keeps the game from waiting forever if the end of the splash is never reported.
    DoActionDelay::DelayAction(BeginGameTimeout, [self] {
        if (self && !self->m_BeginedGame) self->BeginGameContent();
    });
}

void MGame::Update() {
    // Development aid: S takes a screenshot (one a press, not one a frame).
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) ScreenshotHelper::Capture();
}

void MGame::BeginGameContent() {
    if (m_BeginedGame) return;
    // Set before the load, so a second call made meanwhile returns at once.
    m_BeginedGame = true;
    LoadCurLevelGame();
    if (AudioController* audio = AudioController::instance()) audio->PlayMusic(Audio::battle_music);
}

std::unique_ptr<BattleData> MGame::GetBattleData(int level, int mapId) {
    auto record = std::make_unique<GameBattleData>();
    record->level = level;
    record->mapId = LaunchMapId(level, mapId, LoopMaxLevel());
    // With 3 stored, level 4 gives 3 < 4: the flag is true and 4 is stored. Level 2 gives false
    // and leaves 3, so the stored value never falls. Building a record thus changes Prefs.
    record->firstTimeLevelGame = HasPlayedLevel() < level;
    if (record->firstTimeLevelGame) SetHasPlayedLevel(level);
    BattlePlayerData player;
    if (MGameUser* u = MUser()) {
        player.playerId = u->id();
        player.name = u->name();
        player.roleId = u->curRoleId();
    }
    record->players.push_back(player);
    for (int id : {2, 3}) {
        // Players 2 and 3 copy the user's name and role and differ only in playerId; the user's
        // own entry stays first.
        BattlePlayerData other = player;
        other.playerId = id;
        record->players.push_back(other);
    }
    return record;
}

}  // namespace game
