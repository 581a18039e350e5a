// The level scene's controller: the battle record it builds, the battle it starts with or
// without the game root, and the coins it pays at the end.
#include <set>

#include "app/root/MGame.h"
#include "app/root/RootFixture.h"
#include "app/user/MGameUser.h"
#include "app/user/UserDataFile.h"
#include "battle/BattleFixture.h"
#include "battle/BattleResult.h"
#include "battle/MBattleController.h"
#include "battle/MBattleSceneController.h"
#include "battle/records/BattleData.h"
#include "battle/records/BattleDataConfig.h"
#include "engine/core/Prefs.h"

namespace {

using battletest::BattleTest;
using game::MBattleSceneController;

// A level scene's top object: a battle controller with one round below it, and the scene
// controller added last so that it wakes with the battle in place, as in a loaded scene.
MBattleSceneController* MakeLevelObjects() {
    // Each SetParent passes false, so a child keeps its local pose relative to its new parent;
    // with everything created at its default pose the whole level sits at the origin.
    engine::GameObject* top = engine::GameObject::Create("Level");
    engine::GameObject* battle = engine::GameObject::Create("Battle");
    battle->transform()->SetParent(top->transform(), false);
    auto* controller = battle->AddComponent<game::MBattleController>();
    engine::GameObject* logic = engine::GameObject::Create("Logic");
    logic->transform()->SetParent(battle->transform(), false);
    controller->SetLogicItemsParent(logic->transform());
    engine::GameObject* round = engine::GameObject::Create("Round");
    round->transform()->SetParent(logic->transform(), false);
    // The round has to hang below the transform given to SetLogicItemsParent, since that is the
    // branch the battle is told to use; the level-zero test counts exactly one round there.
    round->AddComponent<game::BlockRound>();
    return top->AddComponent<MBattleSceneController>();
}

TEST_F(BattleTest, TheBattleRecordTakesTheMapFromTheLevelWhenNoneIsGiven) {
    // The expected sets below hold only for a loop of four scenes, so the authored value is
    // asserted first and a changed asset stops the test here instead of failing row by row.
    game::MBattleDataConfig* config = game::MBattleDataConfig::Load();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->loopMaxLevel, 4);
    struct Case {
        int level, mapId;
        std::set<int> maps;
    };
    // With no map given, levels 1 to 4 use their own number and higher levels draw from 2 to 4, so
    // level 12 may give 2, 3 or 4. A given map wins over the level: level 12 with map 3 gives 3.
    // Level 0 stays on map 0 and is not drawn.
    const Case cases[] = {
        {3, 0, {3}},       {4, 0, {4}},  {1, 0, {1}}, {12, 0, {2, 3, 4}},
        {5, 0, {2, 3, 4}}, {12, 3, {3}}, {2, 4, {4}}, {0, 0, {0}},
    };
    for (const Case& c : cases) {
        // The draws are collected in a set and compared for equality, so both a missing and an
        // unexpected map fail. With three equally likely maps, the chance that 60 draws miss one
        // is about 3 × (2/3)^60, below one in a billion.
        std::set<int> seen;
        for (int draw = 0; draw < 60; ++draw)
            seen.insert(MBattleSceneController::GetBattleData(nullptr, c.level, c.mapId, config)->mapId);
        EXPECT_EQ(seen, c.maps) << "level " << c.level << ", map " << c.mapId;
    }
}

TEST_F(BattleTest, TheBattleRecordMarksAFirstLaunchAndNamesBothPlayers) {
    // The stored level decides what counts as a first launch: with 3 stored, level 3 is a repeat
    // and level 5 is new. These calls pass no configuration, so a null one must be accepted when
    // building the record.
    engine::Prefs::SetInt(game::MGame::HasPlayedLevelKey, 3);
    game::MGameUser user;
    auto again = MBattleSceneController::GetBattleData(&user, 3, 0, nullptr);
    EXPECT_FALSE(again->firstTimeLevelGame);
    auto first = MBattleSceneController::GetBattleData(&user, 5, 0, nullptr);
    EXPECT_TRUE(first->firstTimeLevelGame);
    // Building the record also moves the stored level up to 5, which is why asking for the same
    // level again right afterwards no longer reports a first launch.
    EXPECT_EQ(game::MGame::HasPlayedLevel(), 5);
    EXPECT_FALSE(MBattleSceneController::GetBattleData(&user, 5, 0, nullptr)->firstTimeLevelGame);
    ASSERT_EQ(first->players.size(), 2u);
    EXPECT_EQ(first->players[0].playerId, 1);
    EXPECT_EQ(first->players[0].roleId, user.curRoleId());
    EXPECT_EQ(first->players[1].playerId, 2);
    EXPECT_EQ(first->players[1].roleId, 0);
    EXPECT_TRUE(first->players[0].name.empty());
}

TEST_F(BattleTest, ALevelSceneOpenedOnItsOwnStartsLevelZeroForTheSavedUser) {
    // No root has been started here, so the scene controller must supply its own user and fall
    // back to level 0 and map 0.
    MBattleSceneController* scene = MakeLevelObjects();
    game::MBattleController* battle = scene->mBattleController();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(scene->gameUser(), nullptr) << "a private user record read from the save file";
    EXPECT_EQ(battle->level(), 0);
    EXPECT_EQ(battle->mapId(), 0);
    EXPECT_EQ(battle->rounds().size(), 1u);
    EXPECT_NE(battle->battleResultChecker(), nullptr);
    EXPECT_NE(battle->mBattleDataConfig(), nullptr);
    EXPECT_TRUE(harness->log().Errors().empty());
    // Without the root nothing is paid.
    const int writes = game::UserDataFile::writeCount();
    scene->GotoResultScene(
        game::BattleResult{.level = 0, .mapId = 0, .score = 40, .win = true, .star = 3, .me = {}});
    EXPECT_EQ(game::UserDataFile::writeCount(), writes);
}

TEST_F(BattleTest, AScenePlacedWithoutABattleControllerSaysSo) {
    engine::GameObject* top = engine::GameObject::Create("Level");
    top->AddComponent<MBattleSceneController>();
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error, "no MBattleController"));
}

class SceneWithRootTest : public roottest::RootTest {};

TEST_F(SceneWithRootTest, TheRootsLevelAndMapStartTheBattleAndTheScoreIsPaidOnceAndSaved) {
    struct Case {
        float score;
        bool win;
    };
    // The winning row shows that the score is added, and the losing row with score 0 shows that
    // the save does not depend on a win or on coins being earned.
    for (const Case& c : {Case{25, true}, Case{0, false}}) {
        Boot();
        game::MGame* root = StartGame();
        ASSERT_NE(root, nullptr);
        Run(1.5);  // the first level launches
        ASSERT_EQ(activeScene(), "Level1");
        MBattleSceneController* scene = MakeLevelObjects();
        game::MBattleController* battle = scene->mBattleController();
        EXPECT_EQ(battle->level(), root->curLoadLevel);
        EXPECT_EQ(battle->mapId(), game::MGame::curMapId());
        // The addresses are compared: with a root present the scene must share its user, because
        // coins paid to a private copy would not show up there.
        EXPECT_EQ(scene->gameUser(), root->MUser());

        game::MGameUser* user = root->MUser();
        const float coins = user->coin();
        const int writes = game::UserDataFile::writeCount();
        game::BattleResult result;
        result.score = c.score;
        result.win = c.win;
        scene->GotoResultScene(result);
        // The second call must change nothing. With a score of 25 the coins rise by 25, not 50,
        // and the write count rises by one, not two.
        scene->GotoResultScene(result);
        EXPECT_EQ(user->coin(), coins + c.score) << "score " << c.score;
        EXPECT_EQ(game::UserDataFile::writeCount(), writes + 1)
            << "a lost battle with no score still saves once";
        EXPECT_EQ(battle->battleListener(), nullptr);
        // The harness and the analytics are taken down by hand because the loop boots a second
        // time within one test, before any fixture teardown could run.
        harness.reset();
        analytics::Analytics::Shutdown();
    }
}

}  // namespace
