/*
 * Checks how the game root picks a level and a map and launches the matching scene. Each test
 * boots the engine behind a splash that stays open, then drives the root by hand. Tests of the
 * selection or the battle data read the result straight after the call. Tests of a launch must
 * step frames with Run first, since the scene change is still pending when LoadGame returns.
 */
#include <set>

#include <gmock/gmock.h>

#include "RootFixture.h"
#include "battle/records/BattleData.h"

namespace {

using engine::Prefs;
using game::GameBattleData;
using game::MGame;
using roottest::RootTest;

// A root whose splash never ends, so that no launch happens on its own during a test.
class LaunchTest : public RootTest {
protected:
    // The open splash holds the launch back only until the root's start-up check, which
    // StartUpTest.cpp expects between 5.9 and 6.2 seconds, so a test using this root must step for
    // less than that in each run.
    MGame* Root() {
        Boot(roottest::Network(adsdk::UserBehaviour::NeverClose));
        MGame* root = StartGame();
        EXPECT_NE(root, nullptr);
        return root;
    }
};

struct NextCase {
    const char* name;
    int curLevel;  // -1: never launched
    int userLevel;
    int newCurLevel, newUserLevel, writes;
};

class NextLevel : public LaunchTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, AdvancesTheSelectionAndRaisesTheUserLevelOnlyWhenHigher) {
    const NextCase& c = GetParam();
    MGame* root = Root();
    root->MUser()->UpdateLevel(c.userLevel);
    // The -1 case leaves the selection unset, and NextLevel then counts from the user's level:
    // with user level 4 both values become 5.
    if (c.curLevel >= 0) MGame::SetCurLevel(c.curLevel);
    // Takes a new baseline after the setup calls, so that writes() counts the saves of NextLevel
    // alone.
    writesBefore = game::UserDataFile::writeCount();
    root->NextLevel();
    EXPECT_EQ(MGame::s_CurLevel(), c.newCurLevel);
    EXPECT_EQ(root->MUser()->level(), c.newUserLevel);
    EXPECT_EQ(writes(), c.writes);
}

INSTANTIATE_TEST_SUITE_P(Cases, NextLevel,
                         ::testing::Values(NextCase{"ReplayingAnOldLevel", 2, 7, 3, 7, 0},
                                           NextCase{"OnTheUsersLevel", 7, 7, 8, 8, 1},
                                           NextCase{"NeverLaunched", -1, 4, 5, 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, LoadGameWithLevelZeroLaunchesLevelOne) {
    MGame* root = Root();
    root->LoadGame(0, 0);
    Run(1);
    EXPECT_EQ(root->curLoadLevel, 1);
    EXPECT_EQ(MGame::curMapId(), 1);
    EXPECT_EQ(activeScene(), "Level1");
}

TEST_F(LaunchTest, AGivenMapIsPlayedWhateverTheLevel) {
    MGame* root = Root();
    root->LoadGame(9, 3);
    Run(1);
    EXPECT_EQ(root->curLoadLevel, 9);
    EXPECT_EQ(MGame::curMapId(), 3);
    EXPECT_EQ(activeScene(), "Level3");
}

// With loopMaxLevel 4: levels 1 to 4 have their own scene; later levels draw 2, 3 or 4 anew
// each launch, never scene 1.
TEST_F(LaunchTest, TheLaunchMapOfLevelsOneToTwelve) {
    MGame* root = Root();
    for (int level = 1; level <= 12; ++level) {
        std::set<int> maps;
        // Sixty draws make a missed map negligible: if the three are equally likely, the chance is
        // about 3 * (2/3)^60, below one in a billion.
        for (int draw = 0; draw < 60; ++draw) maps.insert(root->GetBattleData(level, 0)->mapId);
        if (level <= 4)
            EXPECT_EQ(maps, std::set<int>({level})) << "level " << level;
        else
            EXPECT_EQ(maps, std::set<int>({2, 3, 4})) << "level " << level;
    }
}

TEST_F(LaunchTest, TheBattleRecordMarksTheFirstLaunchOfALevel) {
    MGame* root = Root();
    auto first = root->GetBattleData(3, 0);
    // This is a bare pointer into what first holds, so first must stay in scope for the later
    // checks.
    auto* record = dynamic_cast<GameBattleData*>(first.get());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->firstTimeLevelGame);
    EXPECT_EQ(MGame::HasPlayedLevel(), 3);
    EXPECT_FALSE(dynamic_cast<GameBattleData*>(root->GetBattleData(3, 0).get())->firstTimeLevelGame);
    EXPECT_FALSE(dynamic_cast<GameBattleData*>(root->GetBattleData(2, 0).get())->firstTimeLevelGame);
    EXPECT_EQ(MGame::HasPlayedLevel(), 3) << "an older level does not lower it";
    ASSERT_EQ(record->players.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(record->players[i].playerId, i == 0 ? 1 : static_cast<int>(i) + 1);
        EXPECT_EQ(record->players[i].roleId, 1);
    }
}

// One scene change at a time: the second request is dropped, but what it recorded stands.
TEST_F(LaunchTest, ALaunchDuringALoadIsDroppedButItsRecordStands) {
    MGame* root = Root();
    root->LoadGame(2, 0);
    // No frame is stepped between the two requests, so the load of level 2 is still under way
    // here.
    root->LoadGame(4, 0);
    EXPECT_EQ(root->curLoadLevel, 4);
    EXPECT_EQ(MGame::curMapId(), 4);
    EXPECT_EQ(MGame::HasPlayedLevel(), 4);
    Run(1);
    EXPECT_EQ(activeScene(), "Level2");
    EXPECT_EQ(launches(), 1u);
}

TEST_F(LaunchTest, TheNextLevelLaunchMovesOnAndResumesAfterARestart) {
    MGame* root = Root();
    root->LoadCurLevelGame();
    Run(1);
    root->LoadNextLevelGame(true);
    Run(1);
    EXPECT_EQ(activeScene(), "Level2");
    EXPECT_EQ(root->MUser()->level(), 2);
    Restart();
    MGame* again = StartGame();
    // The splash still holds the automatic launch back, so the test asks for it directly.
    again->BeginGameContent();
    Run(1);
    EXPECT_EQ(activeScene(), "Level2");
    EXPECT_EQ(again->MUser()->level(), 2);
}

}  // namespace
