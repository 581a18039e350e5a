/*
 * Checks how a level is turned into a map and how the battle configuration is read. The map
 * functions are called directly with seeded random streams, so the sets and counts seen are
 * repeatable. Text output is tested on a hand-built record. The configuration tests run inside an
 * engine harness that registers the record types before the authored asset is loaded, while row
 * lookup uses configurations built in the test itself.
 */
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "battle/records/BattleData.h"
#include "battle/records/BattleDataConfig.h"
#include "battle/records/LevelMaps.h"
#include "battle/records/RecordsTypes.h"
#include "harness/Harness.h"

namespace {

struct LoopCase {
    int mapId, loopMaxLevel, expected;
};

TEST(MapId2LoopMapId, WrapsPositiveIdsOntoOneToLoopMax) {
    // Wrapping counts from one: with a loop of 4, id 5 becomes 1 and 8 becomes 4, not 0. Zero
    // stays zero, negative ids keep the sign of the remainder, so -5 gives -1, and a loop length
    // of 0 returns the id unchanged, since there is nothing to divide by.
    const LoopCase cases[] = {
        {1, 4, 1},   {2, 4, 2},  {4, 4, 4},   {5, 4, 1}, {8, 4, 4}, {9, 4, 1},   {12, 4, 4}, {0, 4, 0},
        {-1, 4, -1}, {-4, 4, 0}, {-5, 4, -1}, {7, 0, 7}, {0, 0, 0}, {-3, 0, -3}, {3, 1, 1},  {6, 3, 3},
    };
    for (const LoopCase& c : cases)
        EXPECT_EQ(game::MapId2LoopMapId(c.mapId, c.loopMaxLevel), c.expected)
            << "mapId " << c.mapId << ", loopMaxLevel " << c.loopMaxLevel;
}

TEST(LaunchMapId, LevelsOneToTwelveWithFourScenes) {
    engine::RandomStream random(7);
    for (int level = 1; level <= 12; ++level) {
        std::set<int> seen;
        for (int draw = 0; draw < 200; ++draw) seen.insert(game::LaunchMapId(level, 0, 4, random));
        if (level <= 4) {
            EXPECT_EQ(seen, std::set<int>{level}) << "level " << level << " has its own scene";
        } else {
            EXPECT_EQ(seen, (std::set<int>{2, 3, 4}))
                << "level " << level << " draws from scenes 2 to 4 only";
        }
    }
}

TEST(LaunchMapId, EachLaunchDrawsAnew) {
    engine::RandomStream random(3);
    std::map<int, int> counts;
    // An even draw gives about 1000 per map with a spread of roughly 26, so the limit of 850 lies
    // far below normal variation.
    for (int i = 0; i < 3000; ++i) ++counts[game::LaunchMapId(9, 0, 4, random)];
    for (int map : {2, 3, 4})
        EXPECT_GT(counts[map], 850) << "map " << map << " drawn about a third of the time";
}

TEST(LaunchMapId, AGivenMapIsUsedUnchanged) {
    engine::RandomStream random(1);
    EXPECT_EQ(game::LaunchMapId(12, 3, 4, random), 3);
    EXPECT_EQ(game::LaunchMapId(2, 4, 4, random), 4);
    // Map 9 lies beyond the four scenes and is still returned as it is: a given map is neither
    // wrapped nor redrawn.
    EXPECT_EQ(game::LaunchMapId(1, 9, 4, random), 9);
}

TEST(LaunchMapId, FewerThanTwoScenesFallBackToTheFirst) {
    engine::LogCapture log;
    engine::RandomStream random(1);
    // With one scene there is no range from 2 upwards to draw from, so map 1 is used silently. A
    // count of 0 gives the same map but is logged as an error.
    EXPECT_EQ(game::LaunchMapId(5, 0, 1, random), 1);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(game::LaunchMapId(5, 0, 0, random), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "loopMaxLevel 0"));
}

TEST(BattleData, TextForms) {
    game::GameBattleData d;
    d.level = 7;
    d.mapId = 3;
    d.players = {{1, "", 2}, {2, "", 0}};
    EXPECT_EQ(d.ToString(), "level:7  mapId:3  players:[Id:1  roleId:2, Id:2  roleId:0]");
    EXPECT_TRUE(d.firstTimeLevelGame);
}

class DataConfigTest : public ::testing::Test {
protected:
    engine::test::Harness harness{{.install = [](engine::Engine&) { game::RegisterRecordsTypes(); }}};
};

TEST_F(DataConfigTest, TheAuthoredConfigurationHasFourScenes) {
    game::MBattleDataConfig* config = game::MBattleDataConfig::Load();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->loopMaxLevel, 4);
    EXPECT_EQ(config->killEnemyScore, 5);
    EXPECT_EQ(config->killWallScore, 10);
    ASSERT_EQ(config->levels.size(), 4u);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(harness.log().Errors().empty()) << harness.log().Errors().front();
    // Found as the base type too, which is what the root hands on.
    EXPECT_EQ(config->gameObject()->GetComponent<game::BattleDataConfig>(), config);
}

TEST_F(DataConfigTest, RowsAreFoundByPosition) {
    game::MBattleDataConfig config;
    config.levels = {{5, 30}, {9, 45}};
    ASSERT_NE(config.GetLevel(1), nullptr);
    EXPECT_EQ(config.GetLevel(1)->limitTime, 30) << "row 1, although its own level field says 5";
    EXPECT_EQ(config.GetLevel(2)->level, 9);
    EXPECT_EQ(config.GetLevel(0), nullptr);
    EXPECT_EQ(config.GetLevel(-3), nullptr);
    EXPECT_TRUE(harness.log().Errors().empty());
    EXPECT_EQ(config.GetLevel(3), nullptr);
    // The whole list is compared, so the id past the end must log exactly one line, while 0 and -3
    // return null without logging.
    EXPECT_EQ(harness.log().Errors(), std::vector<std::string>{"id:3   arr length:2"});

    game::MBattleDataConfig empty;
    EXPECT_EQ(empty.GetLevel(1), nullptr);
}

}  // namespace
