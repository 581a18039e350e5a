// The game's analytics events as the analytics file records them.
#include <string>
#include <utility>

#include "ads/AnalyticsEvents.h"
#include "packages/analytics/AnalyticsFixture.h"

namespace {

using analytics::Analytics;
using analyticstest::AnalyticsTest;

TEST_F(AnalyticsTest, StartupMarkerIsInitThenQuorix) {
    game::AnalyticsEvents::SendStartupMarker();
    auto lines = Lines();
    // A fatal check, because the lines are indexed right after it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "init");
    EXPECT_EQ(lines[1]["kind"], "design");
    EXPECT_EQ(lines[1]["id"], "Quorix");
    for (auto& l : lines) {
        EXPECT_EQ(l["session"], Analytics::sessionId());
        ASSERT_TRUE(l["time"].is_string());
        // Checks only the length of the time stamp, since its value differs from run to run.
        EXPECT_EQ(l["time"].get<std::string>().size(), 24u) << l["time"];
    }
    EXPECT_EQ(Analytics::sessionId().size(), 32u);
    EXPECT_TRUE(harness.log().Errors().empty());
}

TEST_F(AnalyticsTest, BattleEventsCarryTheLevelAndTheStatus) {
    game::AnalyticsEvents::SendStartupMarker();
    game::AnalyticsEvents::SendBattleStart(7);
    game::AnalyticsEvents::SendBattleStart(7);  // a revive restarts the level
    game::AnalyticsEvents::SendBattleEnd(7, false);
    game::AnalyticsEvents::SendBattleStart(8);
    game::AnalyticsEvents::SendBattleEnd(8, true);
    game::AnalyticsEvents::SendSkinBought(3);

    auto lines = Lines();
    // Two lines from the startup marker, five progression events and one skin purchase make eight.
    ASSERT_EQ(lines.size(), 8u);
    // Status and level in the order sent: 1 is a start, 3 an end with false, 2 an end with true.
    // The repeated start of level 7 must give its own line.
    const std::pair<int, const char*> progression[] = {{1, "7"}, {1, "7"}, {3, "7"}, {1, "8"}, {2, "8"}};
    for (size_t i = 0; i < 5; ++i) {
        const auto& l = lines[i + 2];
        EXPECT_EQ(l["kind"], "progression");
        EXPECT_EQ(l["status"], progression[i].first) << "line " << i + 2;
        EXPECT_EQ(l["progression"], progression[i].second) << "line " << i + 2;
    }
    EXPECT_EQ(lines[7]["id"], "Buy_Skin_3");
}

TEST_F(AnalyticsTest, ANewSessionAppends) {
    game::AnalyticsEvents::SendStartupMarker();
    // Kept as a copy, because the id is a different one after the restart.
    std::string first = Analytics::sessionId();
    Analytics::Shutdown();
    game::AnalyticsEvents::SendStartupMarker();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["session"], first);
    EXPECT_EQ(lines[3]["session"], Analytics::sessionId());
    EXPECT_NE(first, Analytics::sessionId());
}

}  // namespace
