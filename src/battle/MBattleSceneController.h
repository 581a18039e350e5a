#pragma once
// This game's level-scene controller: on creation it builds the battle record from the root's
// level and map (or, without a root, level 0 on map 0 for the saved user), and initialises
// the battle controller; at the end it pays the score as coins and saves.
#include <memory>

#include "battle/BattleSceneController.h"

namespace game {

class GameBattleData;
class MBattleController;
class MBattleDataConfig;
class MGameUser;
struct BattleResult;

class MBattleSceneController : public BattleSceneController {
    LS_COMPONENT(MBattleSceneController, BattleSceneController)

    MBattleSceneController();
    ~MBattleSceneController() override;

    // The user record the battle runs for: the root's, or a private one read from the save file.
    MGameUser* gameUser() const;
    // The battle controller as this game's controller, or null.
    MBattleController* mBattleController() const;
    // The level configuration loaded on creation.
    MBattleDataConfig* dataConfig() const { return m_DataConfig.get(); }

    // The launch record: the given map above 0, else the level itself up to loopMaxLevel,
    // else a random map from 2 to loopMaxLevel; first-time flag from "HasPlayedLevel" (raised
    // to the level); player 1 with the user's skin, player 2 with skin 0.
    static std::unique_ptr<GameBattleData> GetBattleData(const MGameUser* user, int level, int mapId,
                                                         const MBattleDataConfig* config);

    // Opens the result screen, pays the result's score as coins (with the root) and saves,
    // then detaches the battle controller's listener. A battle ends once: a repeated call
    // opens and pays nothing.
    void GotoResultScene(const BattleResult& result);

    // Test scenes that drive the battle themselves leave the HUD out.
    bool showBattleUI = true;

    // Pushes the battle HUD on the scene's stack and connects it to the battle controller;
    // also run when the skins screen returns to the battle.
    void ShowBattleUI();

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

private:
    std::unique_ptr<MGameUser> m_OwnUser;
    engine::Ref<MBattleDataConfig> m_DataConfig;
    bool m_Paid = false;
};

}  // namespace game
