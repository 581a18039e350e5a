/*
 * Checks that an interstitial request gets one answer of the right kind, and that the pacing of
 * "next" presses goes on whether or not an ad was shown. The parameterized test scripts the unit,
 * loads it, shows it and compares the three counters. The pacing tests press through
 * InterstitialPacing, whose counters are static, so they reset the run before the first press.
 */
#include "AdFixture.h"
#include "ads/InterstitialPacing.h"

namespace {

using adsdk::AdKind;
using adsdk::AdNetwork;
using adsdk::ShowFailure;
using adsdk::UserBehaviour;
using adtest::AdTest;
using adtest::Answers;

struct InterstitialCase {
    const char* name;
    UserBehaviour behaviour;
    ShowFailure failure;
    int suc, skip, fail;
};

class Interstitial : public AdTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(Interstitial, AnswersExactlyOnceOnTheMainThread) {
    const InterstitialCase& c = GetParam();
    // The unit is changed before the manager starts, so the ad that gets loaded already follows
    // the case.
    Update(adtest::kFullScreen, AdKind::FullScreenVideo, [&](adsdk::TestAdUnit& u) {
        u.behaviour = c.behaviour;
        u.showFailure = c.failure;
    });
    StartAndLoad();
    Answers a;
    manager->ShowInterstitialAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    EXPECT_FALSE(manager->isInterstitialReady());
    // Seven seconds cover the 5 s video, its closing and the 0.5 s load of the next one, which the
    // last check relies on.
    harness->StepSeconds(7);
    EXPECT_EQ(a.suc, c.suc);
    EXPECT_EQ(a.skip, c.skip);
    EXPECT_EQ(a.fail, c.fail);
    EXPECT_TRUE(AllOnMainThread(a));
    EXPECT_TRUE(manager->isInterstitialReady()) << "the next one is loaded after every answer";
}

// The last three numbers are the expected success, skip and fail counts, with a single 1 in each
// row. Closing early counts as a skip, and an error after the video has appeared counts as a
// failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, Interstitial,
    ::testing::Values(
        InterstitialCase{"WatchedToTheEnd", UserBehaviour::WatchToEnd, ShowFailure::None, 1, 0, 0},
        InterstitialCase{"SkippedThenClosed", UserBehaviour::Skip, ShowFailure::None, 0, 1, 0},
        InterstitialCase{"ClosedEarly", UserBehaviour::CloseEarly, ShowFailure::None, 0, 1, 0},
        InterstitialCase{"RenderFails", UserBehaviour::WatchToEnd, ShowFailure::RenderFail, 0, 0, 1},
        InterstitialCase{"VideoErrorAfterShowing", UserBehaviour::WatchToEnd, ShowFailure::VideoError, 0, 0,
                         1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdTest, AnInterstitialBeforeOneIsLoadedFailsWithTheNetworkMessage) {
    Init();
    Answers a;
    manager->ShowInterstitialAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    // No frame has run since Init, so nothing can be loaded yet; these two frames let the failure
    // reach the caller.
    harness->Step(2);
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.failMessage, "广告尚未加载好，请稍后再尝试");
    EXPECT_EQ(a.total(), 1);
}

TEST_F(AdTest, WithoutControllersAnInterstitialFailsAtOnce) {
    manager->Init({});
    Answers a;
    manager->ShowInterstitialAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    // Checked without stepping a frame: with no controller the answer comes inside the call
    // itself.
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.failMessage, "no ad");
}

// A run of "next" presses, each waiting for its answer: which presses showed an interstitial.
TEST_F(AdTest, NextShowsAnInterstitialOnTheThirdPressThenEverySecondOrThird) {
    game::InterstitialPacing::ResetRun();
    StartAndLoad();
    std::vector<int> shownOn;
    for (int press = 1; press <= 14; ++press) {
        const int showsBefore = AdNetwork::showCount(AdKind::FullScreenVideo);
        int ends = 0;
        game::InterstitialPacing::OnProcessAd(manager.get(), [&] { ++ends; });
        // Long enough for a shown ad to end and the next to load, so a press that is due finds one
        // ready.
        harness->StepSeconds(7);
        ASSERT_EQ(ends, 1) << "press " << press << " goes on exactly once";
        if (AdNetwork::showCount(AdKind::FullScreenVideo) > showsBefore) shownOn.push_back(press);
    }
    // With the first show on press 3 and gaps of at most 3, the slowest run is 3, 6, 9, 12, so 14
    // presses give at least four shows.
    ASSERT_GE(shownOn.size(), 4u);
    EXPECT_EQ(shownOn[0], 3);
    for (size_t i = 1; i < shownOn.size(); ++i) {
        const int gap = shownOn[i] - shownOn[i - 1];
        EXPECT_TRUE(gap == 2 || gap == 3) << "gap " << gap << " before press " << shownOn[i];
    }
}

TEST_F(AdTest, APacedInterstitialThatFailsStillGoesOn) {
    game::InterstitialPacing::ResetRun();
    Init();  // nothing loaded: the show fails with the network's message
    int ends = 0;
    // No frame runs between the presses. The first two go on without an ad, and the third is due
    // and fails.
    for (int press = 0; press < 3; ++press)
        game::InterstitialPacing::OnProcessAd(manager.get(), [&] { ++ends; });
    harness->Step(2);
    EXPECT_EQ(ends, 3);
    // A failed show still restarts the count, and the number of presses until the next one is
    // again 2 or 3.
    EXPECT_EQ(game::InterstitialPacing::s_count, 0);
    const int next = game::InterstitialPacing::ShowAdCount;
    EXPECT_TRUE(next == 2 || next == 3);
}

}  // namespace
