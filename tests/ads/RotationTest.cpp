// The manager against scripted controllers: rotation among several sources, the banner index
// kept across runs, and events that arrive twice or out of order from another thread.
#include <thread>

#include "AdFixture.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"

namespace {

using adtest::AdTest;
using adtest::Answers;
using game::AdCallback;

// Counts each call and does nothing else, so an answer can only come from an event that a test
// fires. That leaves the tests in control of which events arrive, in what order and on which
// thread.
class ScriptedController : public game::AdController {
public:
    void Init() override { ++inits; }
    void LoadVideoAd() override { ++videoLoads; }
    void PlayVideoAd() override { ++videoPlays; }
    void LoadInterstitialAd() override { ++interstitialLoads; }
    void ShowInterstitialAd() override { ++interstitialShows; }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    void LoadBanner() override { ++bannerLoads; }
    void Release() override { ++releases; }
    // Fixed replies. The interstitial tests expect their single answer from the event they fire,
    // so a false from IsInterstitialReady must not make the manager answer by itself.
    bool IsVideoReady() const override { return true; }
    bool IsInterstitialReady() const override { return false; }
    void ReleaseBannerEvent() override { ++bannerReleases; }
    void ReleaseInterstitialEvent() override { ++interstitialReleases; }
    void ReleaseVideoEvent() override { ++videoReleases; }

    // Fires the slots from a thread of its own, as an SDK does.
    void Report(std::initializer_list<AdCallback> events) {
        // The lambda captures by reference, which holds only because the join below keeps this
        // call open until the thread is done. The join also means that the whole list has been
        // fired before the test steps a frame.
        std::thread t([&] {
            for (AdCallback e : events) Fire(e, "msg");
        });
        t.join();
    }

    int inits = 0, videoLoads = 0, videoPlays = 0, interstitialLoads = 0, interstitialShows = 0;
    int bannerShows = 0, bannerHides = 0, bannerLoads = 0, releases = 0;
    int bannerReleases = 0, interstitialReleases = 0, videoReleases = 0;
};

class RotationTest : public AdTest {
protected:
    // Init is given the addresses of these, so they stay the property of the fixture and must
    // outlive the manager's use of them.
    ScriptedController a, b;
};

TEST_F(RotationTest, EventsWaitForTheMainThread) {
    manager->Init({&a});
    Answers x;
    manager->ShowInterstitialAd(x.OnSuc(), x.OnSkip(), x.OnFail());
    a.Report({AdCallback::onInterstitialAdSuc});
    EXPECT_EQ(x.total(), 0) << "nothing is acted on off the main thread";
    harness->Step(1);
    EXPECT_EQ(x.suc, 1);
    EXPECT_TRUE(AllOnMainThread(x));
}

// One ad's events and the answer counts they should give. The three counts of a row add up to 1,
// because one ad gives one answer however many events follow.
struct OrderCase {
    const char* name;
    std::vector<AdCallback> events;
    int suc, skip, fail;
};

class InterstitialEventOrder : public RotationTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(InterstitialEventOrder, GivesOneAnswer) {
    const OrderCase& c = GetParam();
    manager->Init({&a});
    Answers x;
    manager->ShowInterstitialAd(x.OnSuc(), x.OnSkip(), x.OnFail());
    std::thread t([&] {
        // Takes the callable for the event from GetCallback and calls it, where Report goes
        // through Fire. Both ways in are covered like this.
        for (AdCallback e : c.events) a.GetCallback(e)("msg");
    });
    t.join();
    // Both events are waiting before the first frame. The second frame would expose an extra
    // answer that came late.
    harness->Step(2);
    EXPECT_EQ(x.suc, c.suc);
    EXPECT_EQ(x.skip, c.skip);
    EXPECT_EQ(x.fail, c.fail);
}

// The first event decides: a failure after a success changes nothing, and a close counts as a skip
// only when no result came before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialEventOrder,
    ::testing::Values(
        OrderCase{"SuccessThenClose",
                  {AdCallback::onInterstitialAdSuc, AdCallback::onInterstitialAdClosed},
                  1,
                  0,
                  0},
        OrderCase{"FailureThenClose",
                  {AdCallback::onInterstitialAdFail, AdCallback::onInterstitialAdClosed},
                  0,
                  0,
                  1},
        OrderCase{"SuccessThenFailure",
                  {AdCallback::onInterstitialAdSuc, AdCallback::onInterstitialAdFail},
                  1,
                  0,
                  0},
        OrderCase{
            "CloseTwice", {AdCallback::onInterstitialAdClosed, AdCallback::onInterstitialAdClosed}, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RotationTest, TwoCloseEventsForOneVideoAnswerOnce) {
    manager->Init({&a});
    Answers x;
    manager->PlayVideoAd(x.OnSuc(), x.OnSkip(), x.OnFail());
    a.Report({AdCallback::onVideoAdClosed, AdCallback::onVideoAdClosed});
    harness->Step(3);
    EXPECT_EQ(x.skip, 1);
    EXPECT_EQ(x.total(), 1);
}

TEST_F(RotationTest, VideosAndInterstitialsMoveToTheNextController) {
    // The seed makes draws from engine::Random repeatable. The checks below are still written for
    // either starting index, so a different seed would do as well.
    engine::Random::InitState(11);
    manager->Init({&a, &b});
    EXPECT_EQ(a.inits, 1);
    EXPECT_EQ(b.inits, 1);
    const int first = manager->curVideoIndex();
    ASSERT_TRUE(first == 0 || first == 1);
    ScriptedController& current = first == 0 ? a : b;
    ScriptedController& other = first == 0 ? b : a;

    Answers x;
    manager->PlayVideoAd(x.OnSuc(), x.OnSkip(), x.OnFail());
    EXPECT_EQ(current.videoPlays, 1);
    current.Report({AdCallback::onVideoPlaySuc});
    harness->Step(2);
    EXPECT_EQ(x.suc, 1);
    EXPECT_EQ(current.videoReleases, 1) << "the old controller's video events are dropped";
    // With two controllers the one after index i is 1 - i: 0 moves to 1, and 1 wraps to 0.
    EXPECT_EQ(manager->curVideoIndex(), 1 - first);
    EXPECT_EQ(other.videoLoads, 1) << "the next controller loads a video";

    // Interstitials have an index of their own, which need not equal the video one, so it is read
    // afresh here. The close below shows that a skipped ad moves the index on too.
    const int firstInterstitial = manager->curInterstitialIndex();
    Answers y;
    manager->ShowInterstitialAd(y.OnSuc(), y.OnSkip(), y.OnFail());
    (firstInterstitial == 0 ? a : b).Report({AdCallback::onInterstitialAdClosed});
    harness->Step(1);
    EXPECT_EQ(y.skip, 1);
    EXPECT_EQ(manager->curInterstitialIndex(), 1 - firstInterstitial);
}

// The index goes 5, 1, 0, 1. Init keeps the stored 5, ShowBanner wraps it to 5 % 2 = 1 and shows
// b, the success event moves it to 0 and stores that, and HideBanner reaches a and leaves it at 1.
TEST_F(RotationTest, TheBannerIndexIsKeptInThePreferences) {
    engine::Prefs::SetInt(game::AdManager::BannerIndexKey, 5);
    manager->Init({&a, &b});
    EXPECT_EQ(manager->curBannerIndex(), 5) << "a stored index is not drawn again";
    manager->ShowBanner();
    EXPECT_EQ(manager->curBannerIndex(), 1) << "an index past the list wraps";
    EXPECT_EQ(b.bannerShows, 1);
    EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error,
                                        "out of range,curBannerIndex:5   m_AdControllers.Count:2"));
    b.Report({AdCallback::onBannerShowSuc});
    harness->Step(1);
    EXPECT_EQ(engine::Prefs::GetInt(game::AdManager::BannerIndexKey), 0);
    EXPECT_EQ(b.bannerReleases, 1);
    EXPECT_EQ(a.bannerLoads, 1);
    manager->HideBanner();
    EXPECT_EQ(a.bannerHides, 1);
    EXPECT_EQ(manager->curBannerIndex(), 1);
}

TEST_F(RotationTest, AFirstRunDrawsAndStoresTheBannerIndex) {
    manager->Init({&a, &b});
    // The default of -1 is neither valid index, so a run that stored nothing fails here instead of
    // passing as 0.
    int index = engine::Prefs::GetInt(game::AdManager::BannerIndexKey, -1);
    EXPECT_TRUE(index == 0 || index == 1);
}

TEST_F(RotationTest, EventsAfterTheManagerIsGoneAreDropped) {
    manager->Init({&a});
    Answers x;
    manager->ShowInterstitialAd(x.OnSuc(), x.OnSkip(), x.OnFail());
    // The event is already waiting for the next frame when the manager is destroyed. Delivering it
    // later must neither call the answers nor log an error.
    a.Report({AdCallback::onInterstitialAdSuc});
    manager.reset();
    harness->Step(2);
    EXPECT_EQ(x.total(), 0);
    EXPECT_TRUE(harness->log().Errors().empty());
}

TEST_F(RotationTest, ReleaseReachesEveryController) {
    manager->Init({&a, &b});
    manager->Release();
    EXPECT_EQ(a.releases, 1);
    EXPECT_EQ(b.releases, 1);
}

}  // namespace
