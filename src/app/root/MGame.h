#pragma once
// This game's root: its user record and battle record types, the ad manager with the
// mediation ad controller, analytics, the level configuration, and the begin-game step that
// launches the first level once, when the splash ad ends or after BeginGameTimeout seconds.
#include "app/root/Game.h"
#include "battle/records/BattleDataConfig.h"

namespace game {

class MediationAdController;

class MGame : public Game {
    LS_COMPONENT(MGame, Game)

    static constexpr const char* HasPlayedLevelKey = "HasPlayedLevel";
    static constexpr float BeginGameTimeout = 6.0f;  // real seconds

    static MGame* instance();
    MGameUser* MUser() const;

    GameData* data() const override { return m_GameData.get(); }
    // Anything but an MGameData is not kept.
    void SetData(std::unique_ptr<GameData> data) override;
    BattleDataConfig* battleDataConfig() const override { return m_BattleDataConfig.get(); }
    MBattleDataConfig* mBattleDataConfig() const { return m_BattleDataConfig.get(); }
    MediationAdController* adController() const { return m_AdController.get(); }

    // Highest level for which a battle record has been built.
    static int HasPlayedLevel();
    static void SetHasPlayedLevel(int level);

    // Reads the save file, or creates it for a new user.
    static std::unique_ptr<LocalUserData> LoadLocalUserData();

    // Launches the first level of the run and starts the battle music; later calls do nothing.
    void BeginGameContent();
    bool begunGame() const { return m_BeginedGame; }

    // The map: given (> 0), the level itself up to loopMaxLevel, else drawn from 2 to
    // loopMaxLevel. Marks the level as played.
    std::unique_ptr<BattleData> GetBattleData(int level, int mapId) override;

    void Start() override;
    void Update() override;

protected:
    void PreInit() override;
    void _Awake() override;
    std::unique_ptr<LocalUserData> GetLocalUserData() override { return LoadLocalUserData(); }

private:
    std::unique_ptr<MGameData> m_GameData;
    engine::Ref<MBattleDataConfig> m_BattleDataConfig;
    engine::Ref<MediationAdController> m_AdController;
    bool m_BeginedGame = false;
};

}  // namespace game
