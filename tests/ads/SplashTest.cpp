/*
 * Plays a splash ad on the test network and checks when, how often and on which thread the
 * controller reports its end. A test first tunes the splash unit or the settings, then calls Init,
 * which starts the splash, and then moves time on through the harness. The end may be reported
 * twice for one splash, so the game's start has to tolerate repeats.
 */
#include "AdFixture.h"

namespace {

using adsdk::AdKind;
using adsdk::AdNetwork;
using adsdk::UserBehaviour;
using adtest::AdTest;

// The game's begin step ignores repeats, as the root's does.
struct BeginOnce {
    int launches = 0;
    bool begun = false;
    void operator()() {
        if (begun) return;
        begun = true;
        ++launches;
    }
};

struct SplashCase {
    const char* name;
    UserBehaviour behaviour;
    float latency;
    float fill;
    // For an ad that fills in time this is the load latency plus the time it stays open: 0.2 + 2.0
    // = 2.2 when watched, 0.2 + 1.0 = 1.2 when skipped. Without fill it is the latency alone, and
    // a 5-second load is given up at 3.0.
    double endsBy;   // seconds after Init by which the splash is over
    int splashEnds;  // how many times the controller reports the end
};

class SplashFlow : public AdTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashFlow, EndsTheSplashAndStartsTheGameOnce) {
    const SplashCase& c = GetParam();
    Update(adtest::kSplash, AdKind::Splash, [&](adsdk::TestAdUnit& u) {
        u.behaviour = c.behaviour;
        u.loadLatency = c.latency;
        u.fill = c.fill;
    });
    BeginOnce begin;
    std::vector<std::thread::id> threads;
    // Assigning replaces any earlier handler, so the count is raised here too. It has to be in
    // place before Init, since a splash without fill ends almost at once.
    controller->onSplashEnd = [&] {
        ++splashEnds;
        threads.push_back(std::this_thread::get_id());
        begin();
    };
    Init();
    // The end must fall between endsBy - 0.2 and endsBy + 0.1. For NoFill the first step is zero
    // seconds long, so the check comes straight after Init.
    harness->StepSeconds(c.endsBy - 0.2);
    EXPECT_EQ(splashEnds, 0) << "not before the splash is over";
    harness->StepSeconds(0.3);
    EXPECT_EQ(splashEnds, c.splashEnds);
    EXPECT_EQ(begin.launches, 1);
    for (auto t : threads) EXPECT_EQ(t, mainThread) << "the game starts on the main thread";

    // Each end asks for a rewarded video a second later and an interstitial a second after that.
    harness->StepSeconds(2.1);
    // Two reported ends cause two loads of each kind; the repeat is absorbed by BeginOnce, not by
    // the controller.
    EXPECT_EQ(AdNetwork::loadCount(AdKind::RewardedVideo), c.splashEnds);
    EXPECT_EQ(AdNetwork::loadCount(AdKind::FullScreenVideo), c.splashEnds);
    EXPECT_EQ(begin.launches, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplashFlow,
    ::testing::Values(SplashCase{"WatchedToTheEnd", UserBehaviour::WatchToEnd, 0.2f, 1.0f, 2.2, 2},
                      SplashCase{"SkippedThenClosed", UserBehaviour::Skip, 0.2f, 1.0f, 1.2, 2},
                      SplashCase{"ClosedEarly", UserBehaviour::CloseEarly, 0.2f, 1.0f, 1.2, 1},
                      SplashCase{"NoFill", UserBehaviour::WatchToEnd, 0.2f, 0.0f, 0.2, 1},
                      SplashCase{"LoadTimesOut", UserBehaviour::WatchToEnd, 5.0f, 1.0f, 3.0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdTest, AnUnknownSplashUnitEndsTheSplashAtOnce) {
    game::AdSettings s = controller->settings();
    s.test.splashUnitId = "no-such-unit";
    controller->SetSettings(s);
    Init();
    harness->Step(2);
    EXPECT_EQ(splashEnds, 1);
}

// A splash that never reports back leaves the start to the game root's own 6-second check.
TEST_F(AdTest, AStuckSplashNeverEndsOnItsOwn) {
    Update(adtest::kSplash, AdKind::Splash,
           [](adsdk::TestAdUnit& u) { u.behaviour = UserBehaviour::NeverClose; });
    Init();
    harness->StepSeconds(20);
    EXPECT_EQ(splashEnds, 0);
    // The one show proves that the splash did open, so the zero above is not the result of an ad
    // that failed to load.
    EXPECT_EQ(AdNetwork::showCount(AdKind::Splash), 1);
}

TEST_F(AdTest, UnitIdsComeFromTheSettings) {
    EXPECT_EQ(controller->curAdType(), game::MediationAdController::AdType::Test);
    EXPECT_EQ(controller->splashUnitId(), adtest::kSplash);
    EXPECT_EQ(controller->rewardedUnitId(), adtest::kRewarded);
    EXPECT_EQ(controller->interstitialUnitId(), adtest::kFullScreen);
    EXPECT_FALSE(controller->settings().test.appId.empty());
    EXPECT_TRUE(harness->log().Errors().empty());
}

}  // namespace
