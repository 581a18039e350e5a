/*
 * Checks what a rewarded video request answers for each scripted course, including courses in
 * which the network replies too late or not at all. A report arrives on the network's thread, the
 * manager hands it to the main thread, and the caller's Answers object counts it. The manager also
 * checks each request after 30 seconds and fails it if it is still open. The time-out tests
 * therefore step to just before or past that mark and look at which answers came, and how often.
 */
#include "AdFixture.h"
#include "engine/core/Time.h"

namespace {

using adsdk::AdKind;
using adsdk::AdNetwork;
using adsdk::ShowFailure;
using adsdk::UserBehaviour;
using adtest::AdTest;
using adtest::Answers;

// One scripted course of a video and the answer counts expected from it. The verified flag is what
// the network reports about the reward.
struct VideoCase {
    const char* name;
    UserBehaviour behaviour;
    ShowFailure failure;
    bool verified;
    int suc, skip, fail;
};

class RewardedVideo : public AdTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RewardedVideo, AnswersExactlyOnceOnTheMainThread) {
    const VideoCase& c = GetParam();
    Update(adtest::kRewarded, AdKind::RewardedVideo, [&](adsdk::TestAdUnit& u) {
        u.behaviour = c.behaviour;
        u.showFailure = c.failure;
        u.rewardVerified = c.verified;
    });
    StartAndLoad();

    // The controller reports on the network's thread; the manager hands over.
    std::vector<std::thread::id> reported;
    // Success, close and failure to show are the slots wrapped here, so each case reports through
    // at least one of them.
    for (auto slot : {game::AdCallback::onVideoPlaySuc, game::AdCallback::onVideoAdClosed,
                      game::AdCallback::onVideoAdFailedToShow}) {
        // The callback already in the slot is kept and called from the wrapper; without that the
        // manager would hear nothing and the caller would get no answer. It is called unchecked,
        // so the wrapping has to come after StartAndLoad, when the slots are filled.
        auto inner = controller->GetCallback(slot);
        controller->SetCallback(slot, [&reported, inner](const std::string& m) {
            reported.push_back(std::this_thread::get_id());
            inner(m);
        });
    }
    // Taken before the show, so the check further down counts only the load that this video
    // causes.
    const int loadsBefore = AdNetwork::loadCount(AdKind::RewardedVideo);
    Answers a;
    manager->PlayVideoAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    EXPECT_FALSE(manager->isVideoReady()) << "a shown video is no longer ready";
    // Covers the 10 s video, its half-second end card and the 0.5 s load of the next one.
    harness->StepSeconds(12);
    EXPECT_EQ(a.suc, c.suc);
    EXPECT_EQ(a.skip, c.skip);
    EXPECT_EQ(a.fail, c.fail);
    EXPECT_TRUE(AllOnMainThread(a));
    ASSERT_FALSE(reported.empty());
    for (auto t : reported) {
        // The report must come from the network's thread, while the answers checked above must
        // come from the main thread. Together they show that a handover took place.
        EXPECT_NE(t, mainThread);
        EXPECT_EQ(t, AdNetwork::networkThreadId());
    }
    EXPECT_EQ(AdNetwork::loadCount(AdKind::RewardedVideo), loadsBefore + 1) << "a new video is requested";
    harness->Step(60);
    EXPECT_TRUE(manager->isVideoReady());

    harness->StepSeconds(31);  // the time-out check of an answered request does nothing
    EXPECT_EQ(a.total(), 1);
}

// The last three numbers are the expected success, skip and fail counts, with a single 1 in each
// row. Skipping and closing early both count as a skip, and the three ways of failing all count as
// a failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedVideo,
    ::testing::Values(
        VideoCase{"WatchedToTheEnd", UserBehaviour::WatchToEnd, ShowFailure::None, true, 1, 0, 0},
        VideoCase{"ClosedEarly", UserBehaviour::CloseEarly, ShowFailure::None, true, 0, 1, 0},
        VideoCase{"Skipped", UserBehaviour::Skip, ShowFailure::None, true, 0, 1, 0},
        VideoCase{"RenderFails", UserBehaviour::WatchToEnd, ShowFailure::RenderFail, true, 0, 0, 1},
        VideoCase{"VideoError", UserBehaviour::WatchToEnd, ShowFailure::VideoError, true, 0, 0, 1},
        VideoCase{"ShowFails", UserBehaviour::WatchToEnd, ShowFailure::ShowFail, true, 0, 0, 1},
        // The player watched it: a verification that refuses still earns the reward.
        VideoCase{"RewardNotVerified", UserBehaviour::WatchToEnd, ShowFailure::None, false, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdTest, TwoVideosInARunWatchedThenClosedEarly) {
    StartAndLoad();
    Answers first, second;
    manager->PlayVideoAd(first.OnSuc(), first.OnSkip(), first.OnFail());
    // The first video is over after about 10.5 s, so the change below applies to the second show
    // only.
    harness->StepSeconds(11);
    Update(adtest::kRewarded, AdKind::RewardedVideo,
           [](adsdk::TestAdUnit& u) { u.behaviour = UserBehaviour::CloseEarly; });
    harness->StepSeconds(1);
    ASSERT_TRUE(manager->isVideoReady());
    manager->PlayVideoAd(second.OnSuc(), second.OnSkip(), second.OnFail());
    // The second video is closed after 1 s, well before its 10 s are over, so a success here could
    // only be left over from the first.
    harness->StepSeconds(2);
    EXPECT_EQ(first.suc, 1);
    EXPECT_EQ(first.total(), 1);
    EXPECT_EQ(second.skip, 1) << "the reward flag was cleared when the second video loaded";
    EXPECT_EQ(second.total(), 1);
}

TEST_F(AdTest, PlayingBeforeAVideoIsLoadedFails) {
    Init();
    Answers a;
    // Called before any frame has run, while the video needs 0.5 s to load.
    manager->PlayVideoAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    harness->Step(2);
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.total(), 1);
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error, "Rewarded video ad not validated"));
}

TEST_F(AdTest, AVideoThatNeverReturnsIsAnsweredAfterThirtySeconds) {
    Update(adtest::kRewarded, AdKind::RewardedVideo,
           [](adsdk::TestAdUnit& u) { u.behaviour = UserBehaviour::NeverClose; });
    StartAndLoad();
    Answers a;
    manager->PlayVideoAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    // Counted after the show has started, so the extra load found at the end is the one requested
    // by the time-out.
    const int loads = AdNetwork::loadCount(AdKind::RewardedVideo);
    // Half a second before the 30 s mark nothing may be answered; the next step ends half a second
    // after it.
    harness->StepSeconds(29.5);
    EXPECT_EQ(a.total(), 0);
    harness->StepSeconds(1);
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.failMessage, "time out");
    EXPECT_EQ(AdNetwork::loadCount(AdKind::RewardedVideo), loads + 1);
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error, "did not return"));
}

// The check runs on real time, so slow motion cannot keep a request open.
TEST_F(AdTest, TheTimeOutFollowsRealTimeUnderSlowMotion) {
    Update(adtest::kRewarded, AdKind::RewardedVideo,
           [](adsdk::TestAdUnit& u) { u.behaviour = UserBehaviour::NeverClose; });
    StartAndLoad();
    engine::Time::SetTimeScale(0.2f);
    Answers a;
    manager->PlayVideoAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    // At a time scale of 0.2 these 30.5 s are only 6.1 s of game time, so a check on scaled time
    // would still be waiting.
    harness->StepSeconds(30.5);
    // The scale is static, so it is set back to normal before the test ends.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(a.fail, 1);
}

// A video longer than the time-out: the caller was freed by the time-out, and the reward that
// arrives later still pays what the success answer pays, once.
TEST_F(AdTest, ALateRewardAfterTheTimeOutStillPaysOnce) {
    Update(adtest::kRewarded, AdKind::RewardedVideo, [](adsdk::TestAdUnit& u) { u.watchSeconds = 40; });
    StartAndLoad();
    Answers a;
    manager->PlayVideoAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    // At 35 s the 30 s check has failed the request, but the 40 s video is still running, so no
    // reward can have come yet.
    harness->StepSeconds(35);
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.suc, 0);
    // Takes the show to 45 s, past its end at 40 s. This caller gets both a failure and a success,
    // so the total is not checked here.
    harness->StepSeconds(10);
    EXPECT_EQ(a.suc, 1);
    EXPECT_EQ(a.skip, 0);

    // The next video's own answer is its own: nothing of the first one is paid again.
    Update(adtest::kRewarded, AdKind::RewardedVideo, [](adsdk::TestAdUnit& u) { u.watchSeconds = 5; });
    harness->StepSeconds(2);
    ASSERT_TRUE(manager->isVideoReady());
    Answers next;
    manager->PlayVideoAd(next.OnSuc(), next.OnSkip(), next.OnFail());
    harness->StepSeconds(10);
    EXPECT_EQ(next.suc, 1);
    EXPECT_EQ(next.total(), 1);
    // Still 1 after the second video's reward, so the first caller's success action was not kept
    // for later use.
    EXPECT_EQ(a.suc, 1);
}

// A close that comes after the time-out is not an answer.
TEST_F(AdTest, ALateCloseAfterTheTimeOutIsDropped) {
    // The player closes at 40 s, before the 60 s video is over, so there is no reward and the
    // close comes 10 s after the time-out.
    Update(adtest::kRewarded, AdKind::RewardedVideo, [](adsdk::TestAdUnit& u) {
        u.watchSeconds = 60;
        u.closeAfterSeconds = 40;
        u.behaviour = UserBehaviour::CloseEarly;
    });
    StartAndLoad();
    Answers a;
    manager->PlayVideoAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    harness->StepSeconds(45);
    EXPECT_EQ(a.fail, 1);
    // A late close, unlike a late reward, adds nothing: the failure stays the only answer.
    EXPECT_EQ(a.total(), 1);
}

TEST_F(AdTest, ANewRequestReplacesThePendingAnswers) {
    Update(adtest::kRewarded, AdKind::RewardedVideo,
           [](adsdk::TestAdUnit& u) { u.behaviour = UserBehaviour::NeverClose; });
    StartAndLoad();
    Answers old, fresh;
    manager->PlayVideoAd(old.OnSuc(), old.OnSkip(), old.OnFail());
    harness->StepSeconds(20);
    manager->PlayVideoAd(fresh.OnSuc(), fresh.OnSkip(), fresh.OnFail());  // nothing loaded: fails
    // The check of the first request falls due at 30 s and this step ends at 35 s. The second
    // request was made at 20 s, so its own check is not due until 50 s.
    harness->StepSeconds(15);  // the first request's check must not answer the second
    // The replaced caller gets no answer at all, not even a failure.
    EXPECT_EQ(old.total(), 0);
    EXPECT_EQ(fresh.fail, 1);
    EXPECT_EQ(fresh.total(), 1);
}

TEST_F(AdTest, WithoutControllersAVideoFailsAtOnce) {
    manager->Init({});
    Answers a;
    manager->PlayVideoAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    // Checked without stepping a frame, since the failure comes inside the call.
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.failMessage, "no ad");
    EXPECT_FALSE(manager->isVideoReady());
    // Emptied so that the message found below can only come from the steps that follow.
    harness->log().Clear();
    harness->StepSeconds(30.5);
    // The 30 s check still runs for a request that failed at once. It logs that index 0 is outside
    // the empty controller list and gives no second answer.
    EXPECT_EQ(a.total(), 1);
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error,
                                        "out of range,m_CurVideoIndex:0   m_AdControllers.Count:0"));
}

}  // namespace
