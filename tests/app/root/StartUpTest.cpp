/*
 * Checks what happens between loading the scene "Game" and the first level being launched: user
 * data, settings, analytics, music and the timing of the launch. Tests that boot without a splash
 * reach the level at once, while the BeginGame cases vary the splash to find which event starts
 * the game. Later runs on the same data folder show what is resumed and what is counted again. The
 * shared fixture supplies the day number, the count of file writes and the list of scenes seen.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "RootFixture.h"
#include "ads/AdManager.h"
#include "ads/MediationAdController.h"
#include "app/audio/AudioController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/FindObjects.h"
#include "engine/ui/EventSystem.h"

namespace {

using adsdk::UserBehaviour;
using engine::Prefs;
using game::MGame;
using roottest::RootTest;
using ::testing::Contains;

TEST_F(RootTest, ANewInstallPlaysLevelOneOnItsSceneThroughTheLoadingScreen) {
    Boot();
    EXPECT_EQ(MGame::s_CurLevel(), MGame::UnsetLevel);
    MGame* root = StartGame();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(engine::FindObjectOfType<engine::EventSystem>(), nullptr)
        << "the scene \"Game\" gets a UI event system";
    Run(1);

    EXPECT_EQ(activeScene(), "Level1");
    // The loading screen is gone by the end of the run, so the check uses the names that Run noted
    // frame by frame.
    EXPECT_THAT(seen, Contains("LoadingScene"));
    // The launch line is logged at error level, so a start without trouble still has exactly this
    // one entry.
    EXPECT_THAT(harness->log().Errors(), ::testing::ElementsAre("load scene:Level1"))
        << "and no other error line";
    EXPECT_THAT(harness->log().Errors(), Contains("load scene:Level1"));
    EXPECT_EQ(launches(), 1u);
    EXPECT_EQ(MGame::s_CurLevel(), 1);
    EXPECT_EQ(root->curLoadLevel, 1);
    EXPECT_EQ(MGame::curMapId(), 1);
    EXPECT_EQ(MGame::HasPlayedLevel(), 1);
    EXPECT_EQ(MGame::instance(), root) << "the root survives the scene change";

    ASSERT_NE(root->MUser(), nullptr);
    EXPECT_EQ(root->MUser()->level(), 1);
    EXPECT_EQ(root->MUser()->loginDays(), 1);
    EXPECT_EQ(root->MUser()->curRoleId(), 1);
    EXPECT_EQ(writes(), 2) << "the new file, then the counted login day";
    EXPECT_EQ(Prefs::GetInt(game::GameUser::LastLoginDayKey), today);

    // Reads the file from disk, since the checks above saw only the values in memory.
    auto file = nlohmann::json::parse(Read(game::UserDataFile::Path()));
    EXPECT_EQ(file["level"], 1);
    EXPECT_EQ(file["loginDays"], 1);
    EXPECT_EQ(file["curRoleId"], 1);
    EXPECT_EQ(file["skins"], nlohmann::json::array());

    // What the root set up on its way.
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::Application::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    ASSERT_NE(root->gameSetting(), nullptr);
    // The default of -1 tells a key that was never stored from a stored 0 or 1.
    EXPECT_EQ(Prefs::GetInt(game::GameSetting::BgMusicKey, -1), 1);
    EXPECT_NE(root->adManager(), nullptr);
    ASSERT_NE(root->adController(), nullptr);
    EXPECT_NE(root->mBattleDataConfig(), nullptr);
    EXPECT_EQ(root->mBattleDataConfig()->loopMaxLevel, 4);

    // The battle music plays.
    game::AudioController* audio = game::AudioController::existing();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->musicSource(), nullptr);
    EXPECT_TRUE(audio->musicSource()->isPlaying());
    EXPECT_EQ(audio->musicSource()->clip()->name(), "pw_battle_01");
}

TEST_F(RootTest, ASecondStartOnTheSameDayWritesNothing) {
    Boot();
    StartGame();
    Run(1);
    Restart();
    MGame* root = StartGame();
    Run(1);
    // StartGame took a new baseline, so the two writes of the first run are not in this count.
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(root->MUser()->loginDays(), 1);
    EXPECT_EQ(activeScene(), "Level1") << "the selected level is resumed";
}

TEST_F(RootTest, AStartOnAnotherDayCountsIt) {
    Boot();
    StartGame();
    Run(1);
    Restart();
    // The fixture's day source reads this field at each call, so changing it before StartGame is
    // enough to move the date.
    today = 15;
    MGame* root = StartGame();
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(root->MUser()->loginDays(), 2);
}

// The start-up marker: the SDK's init line, then the design event "Quorix", in one session.
TEST_F(RootTest, AnalyticsRecordsInitThenTheStartUpMarker) {
    Boot();
    StartGame();
    std::istringstream lines(Read(harness->dataDir() + "/" + analytics::Analytics::FileName));
    std::vector<nlohmann::json> events;
    // The log holds one JSON object per line, and parse throws on a malformed one, which fails the
    // test.
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["kind"], "init");
    EXPECT_EQ(events[1]["kind"], "design");
    EXPECT_EQ(events[1]["id"], "Quorix");
    EXPECT_EQ(events[0]["session"], events[1]["session"]);
}

// A time window for the launch: none may have happened at notBefore, and exactly one must have
// happened at by.
struct BeginCase {
    const char* name;
    adsdk::TestNetworkConfig network;
    double notBefore;  // seconds after start-up with no launch yet
    double by;         // seconds after start-up by which the level is launched
};

class BeginGame : public RootTest, public ::testing::WithParamInterface<BeginCase> {};

TEST_P(BeginGame, LaunchesTheFirstLevelExactlyOnce) {
    const BeginCase& c = GetParam();
    Boot(c.network);
    MGame* root = StartGame();
    Run(c.notBefore);
    EXPECT_EQ(launches(), 0u);
    EXPECT_FALSE(root->begunGame());
    // Steps only the rest of the window, for example 2.6 - 2.0 = 0.6 seconds.
    Run(c.by - c.notBefore);
    EXPECT_EQ(launches(), 1u);
    EXPECT_TRUE(root->begunGame());
    // Later splash events, the 6-second check and a direct call change nothing.
    Run(8);
    root->BeginGameContent();
    Run(1);
    EXPECT_EQ(launches(), 1u);
    EXPECT_EQ(activeScene(), "Level1");
}

// The windows follow from the splash times. Loading for 0.2 s and watching for 2 s ends at 2.2,
// between 2.0 and 2.6. A watch of 9 s would end at 9.2, so the 6-second check launches first; the
// 8 further seconds then reach 14.2, so that the late end of the splash also falls within the
// test.
INSTANTIATE_TEST_SUITE_P(
    Cases, BeginGame,
    ::testing::Values(
        // Watched to the end: the splash reports its end twice (skip-less close and end).
        BeginCase{"SplashEndsFirst", roottest::Network(UserBehaviour::WatchToEnd, 1, 0.2f, 2), 2.0, 2.6},
        BeginCase{"SplashSkippedThenClosed", roottest::Network(UserBehaviour::Skip, 1, 0.2f, 4), 1.0, 1.6},
        BeginCase{"StuckSplashLeavesItToTheCheck", roottest::Network(UserBehaviour::NeverClose), 5.9, 6.2},
        BeginCase{"SplashLongerThanTheCheck", roottest::Network(UserBehaviour::WatchToEnd, 1, 0.2f, 9), 5.9,
                  6.2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
