#include "AdFixture.h"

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
    Update(adtest::kFullScreen, AdKind::FullScreenVideo, [&](adsdk::TestAdUnit& u) {
        u.behaviour = c.behaviour;
        u.showFailure = c.failure;
    });
    StartAndLoad();
    Answers a;
    manager->ShowInterstitialAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    EXPECT_FALSE(manager->isInterstitialReady());
    harness->StepSeconds(7);
    EXPECT_EQ(a.suc, c.suc);
    EXPECT_EQ(a.skip, c.skip);
    EXPECT_EQ(a.fail, c.fail);
    EXPECT_TRUE(AllOnMainThread(a));
    EXPECT_TRUE(manager->isInterstitialReady()) << "the next one is loaded after every answer";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Interstitial,
    ::testing::Values(
        InterstitialCase {"WatchedToTheEnd", UserBehaviour::WatchToEnd, ShowFailure::None, 1, 0, 0},
        InterstitialCase {"SkippedThenClosed", UserBehaviour::Skip, ShowFailure::None, 0, 1, 0},
        InterstitialCase {"ClosedEarly", UserBehaviour::CloseEarly, ShowFailure::None, 0, 1, 0},
        InterstitialCase {"RenderFails", UserBehaviour::WatchToEnd, ShowFailure::RenderFail, 0, 0, 1},
        InterstitialCase {"VideoErrorAfterShowing", UserBehaviour::WatchToEnd, ShowFailure::VideoError, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdTest, AnInterstitialBeforeOneIsLoadedFailsWithTheNetworkMessage) {
    Init();
    Answers a;
    manager->ShowInterstitialAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    harness->Step(2);
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.failMessage, "广告尚未加载好，请稍后再尝试");
    EXPECT_EQ(a.total(), 1);
}

TEST_F(AdTest, WithoutControllersAnInterstitialFailsAtOnce) {
    manager->Init({});
    Answers a;
    manager->ShowInterstitialAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.failMessage, "no ad");
}

}  // namespace
