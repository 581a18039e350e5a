// The test network on its own: which thread each kind of event arrives on, and its answers.
#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "packages/adsdk/AdNetwork.h"

namespace {

using namespace adsdk;

// Collects callbacks as text together with the thread that made them. The mutex is needed because
// show events arrive on the network's thread while the test runs on the main one.
struct Journal {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> events;
    void Add(std::string what) {
        std::lock_guard lock(mutex);
        events.emplace_back(std::move(what), std::this_thread::get_id());
    }
    // Copies the names under the lock, so the caller compares a snapshot that later events cannot
    // change.
    std::vector<std::string> Names() {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.first);
        return out;
    }
};

// Journals the answers to a load request and keeps the ad for the test to show. The ad is taken
// from the cached event, not from the load event, so `ad` stays null until caching is reported,
// and stays null after an error. The journal is held by reference and must outlive the listener.
struct VideoLoad : RewardVideoAdListener {
    explicit VideoLoad(Journal& j) : j(j) {}
    void OnError(int code, const std::string&) override { j.Add("error " + std::to_string(code)); }
    void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd>) override { j.Add("load"); }
    void OnRewardVideoCached(std::shared_ptr<RewardVideoAd> a) override {
        j.Add("cached");
        ad = a;
    }
    Journal& j;
    std::shared_ptr<RewardVideoAd> ad;
};

// Turns each show callback into a short text, so a whole show can be compared as one list. A
// verified reward of 3 coins becomes "verify yes 3 coins", and a failed show carries its error
// code.
struct VideoShow : RewardAdInteractionListener {
    explicit VideoShow(Journal& j) : j(j) {}
    void OnAdShow() override { j.Add("show"); }
    void OnAdVideoBarClick() override { j.Add("click"); }
    void OnAdClose() override { j.Add("close"); }
    void OnVideoComplete() override { j.Add("complete"); }
    void OnVideoSkip() override { j.Add("skip"); }
    void OnVideoError() override { j.Add("video error"); }
    void OnRewardVerify(bool verified, int amount, const std::string& name) override {
        j.Add(std::string("verify ") + (verified ? "yes " : "no ") + std::to_string(amount) + " " + name);
    }
    void OnRenderFail(int, const std::string&) override { j.Add("render fail"); }
    void OnWaterfallFillFail() override { j.Add("waterfall"); }
    void OnShowFail(int code, const std::string&) override { j.Add("show fail " + std::to_string(code)); }
    Journal& j;
};

class AdNetworkTest : public ::testing::Test {
protected:
    // The network is static state, so each test starts it afresh and TearDown stops it again, even
    // after a failed assertion.
    void SetUp() override { AdNetwork::Start(VideoConfig()); }
    static TestNetworkConfig VideoConfig() {
        TestNetworkConfig c;
        TestAdUnit u;
        u.unitId = "video";
        u.kind = AdKind::RewardedVideo;
        u.loadLatency = 0.5f;
        u.watchSeconds = 4.0f;
        c.units = {u};
        return c;
    }
    void TearDown() override { AdNetwork::Stop(); }
    // Asks for the rewarded video "video" with a reward of 3 coins.
    std::shared_ptr<VideoLoad> RequestVideo() {
        auto load = std::make_shared<VideoLoad>(j);
        AdSlot slot;
        slot.unitId = "video";
        slot.rewardName = "coins";
        slot.rewardAmount = 3;
        AdNetwork::LoadRewardVideoAd(slot, load);
        return load;
    }
    // Moves the network's clock in steps of 0.1 s and carries on from where the last call stopped.
    // RunUntil(0.45) ticks 0 to 0.4 and leaves t at 0.5, so RunUntil(0.6) then ticks 0.5 and 0.6.
    // The small tolerance keeps rounding in the repeated additions from dropping the last tick.
    void RunUntil(double seconds) {
        for (; t <= seconds + 1e-9; t += 0.1) AdNetwork::Tick(t);
    }
    double t = 0;
    Journal j;
};

TEST_F(AdNetworkTest, LoadsReportOnTheMainThreadShowsOnTheNetworksThread) {
    auto load = RequestVideo();
    // The last tick here is at 0.4 s, before the unit's latency of 0.5 s has passed.
    RunUntil(0.45);
    EXPECT_TRUE(j.Names().empty()) << "nothing before the load latency";
    RunUntil(0.6);
    ASSERT_EQ(j.Names(), (std::vector<std::string>{"load", "cached"}));
    for (auto& e : j.events) EXPECT_EQ(e.second, std::this_thread::get_id());

    // Emptied so that the thread check below sees only the show's events and not those of the
    // load.
    j.events.clear();
    load->ad->ShowRewardVideoAd(std::make_shared<VideoShow>(j));
    // The show is asked for at 0.6 s and the video lasts 4 s, so it ends around 4.6 s. Running to
    // 5.2 s leaves room for the closing events.
    RunUntil(5.2);
    EXPECT_EQ(j.Names(), (std::vector<std::string>{"show", "complete", "verify yes 3 coins", "close"}));
    for (auto& e : j.events) {
        EXPECT_NE(e.second, std::this_thread::get_id());
        EXPECT_EQ(e.second, AdNetwork::networkThreadId());
    }

    j.events.clear();
    // The same ad object a second time: an ad can be shown once, and the refusal reaches the new
    // listener as a show failure.
    load->ad->ShowRewardVideoAd(std::make_shared<VideoShow>(j));
    RunUntil(5.5);
    EXPECT_EQ(j.Names(), std::vector<std::string>{"show fail " + std::to_string(AdError::AlreadyShown)});
}

// Where the platform has no threads (a browser page), the network's own events come from the
// queue Tick works through: the same events in the same ticks, all on the main thread.
TEST_F(AdNetworkTest, WithoutAThreadTheSameEventsComeInTheSameTicks) {
    // Runs one complete load and show on a restarted network and returns each event with the tick
    // it was seen in, such as "5 load". It counts its own ticks from 0 instead of using t, so both
    // runs get identical times.
    auto timeline = [&](bool ownThread) {
        AdNetwork::Stop();
        TestNetworkConfig c = VideoConfig();
        c.ownThread = ownThread;
        AdNetwork::Start(c);
        j.events.clear();
        std::vector<std::string> seen;
        auto load = RequestVideo();
        bool shown = false;
        for (int tick = 0; tick <= 60; ++tick) {
            AdNetwork::Tick(tick * 0.1);
            // The ad is shown on the first tick after it is cached. Without the flag it would be
            // asked to show again on every later tick, adding show failures to the list.
            if (load->ad && !shown) {
                shown = true;
                load->ad->ShowRewardVideoAd(std::make_shared<VideoShow>(j));
            }
            // `seen` grows in step with the journal, so its size is the index of the first event
            // not yet copied. What is appended now therefore belongs to the current tick.
            for (size_t i = seen.size(); i < j.events.size(); ++i)
                seen.push_back(std::to_string(tick) + " " + j.events[i].first);
            if (!ownThread) {
                for (auto& e : j.events) EXPECT_EQ(e.second, std::this_thread::get_id()) << e.first;
            }
        }
        return seen;
    };
    const std::vector<std::string> threaded = timeline(true);
    const std::vector<std::string> queued = timeline(false);
    // The network of the last run, without a thread, is still started here. A default-constructed
    // id stands for no thread.
    EXPECT_EQ(AdNetwork::networkThreadId(), std::thread::id());
    EXPECT_EQ(queued, threaded);
    // Two empty lists would also be equal, so the count makes sure that a full show took place.
    EXPECT_EQ(queued.size(), 6u) << "load, cached, show, complete, verify, close";
}

// Both ways for a load to fail reach the listener through OnError during a tick, with different
// codes. Neither failure may be followed by a load or cached event.
TEST_F(AdNetworkTest, UnknownUnitsAndNoFillAreLoadErrors) {
    AdSlot slot;
    slot.unitId = "nope";
    AdNetwork::LoadRewardVideoAd(slot, std::make_shared<VideoLoad>(j));
    RunUntil(0.1);
    EXPECT_EQ(j.Names(), std::vector<std::string>{"error " + std::to_string(AdError::UnknownUnit)});

    TestAdUnit empty;
    empty.unitId = "video";
    empty.kind = AdKind::RewardedVideo;
    empty.fill = 0;
    // Replaces the unit "video" on the running network, so the next request meets a fill of 0
    // without a restart.
    AdNetwork::UpdateUnit(empty);
    j.events.clear();
    slot.unitId = "video";
    AdNetwork::LoadRewardVideoAd(slot, std::make_shared<VideoLoad>(j));
    RunUntil(1.0);
    EXPECT_EQ(j.Names(), std::vector<std::string>{"error " + std::to_string(AdError::NoFill)});
    // Requests are counted whether or not they are filled: one for the unknown unit and one for
    // the empty one.
    EXPECT_EQ(AdNetwork::loadCount(AdKind::RewardedVideo), 2);
}

TEST_F(AdNetworkTest, PartialFillIsRepeatableForASeed) {
    TestAdUnit half;
    half.unitId = "video";
    half.kind = AdKind::RewardedVideo;
    half.fill = 0.5f;
    half.loadLatency = 0;
    // Each run starts the network again with the same seed and puts the clock back to 0, so both
    // runs make the same 40 requests from the same state.
    auto run = [&] {
        TestNetworkConfig c;
        c.seed = 9;
        c.units = {half};
        AdNetwork::Start(c);
        t = 0;
        j.events.clear();
        AdSlot slot;
        slot.unitId = "video";
        for (int i = 0; i < 40; ++i) AdNetwork::LoadRewardVideoAd(slot, std::make_shared<VideoLoad>(j));
        RunUntil(0.1);
        return j.Names();
    };
    auto first = run();
    auto second = run();
    EXPECT_EQ(first, second);
    auto cached = std::count(first.begin(), first.end(), "cached");
    // A fill of 0.5 over 40 requests gives about 20 ads. The wide limits only rule out a fill that
    // is nearly ignored in either direction; the equality above checks repeatability.
    EXPECT_GT(cached, 8);
    EXPECT_LT(cached, 32);
}

// Only the first callback throws. The others still write to the journal, which is how the test can
// see that the show went on to its close.
struct ThrowingShow : VideoShow {
    using VideoShow::VideoShow;
    void OnAdShow() override { throw std::runtime_error("listener bug"); }
};

TEST_F(AdNetworkTest, AListenerThatThrowsIsReportedOnTheMainThreadAndTheAdGoesOn) {
    engine::LogCapture log;
    auto load = std::make_shared<VideoLoad>(j);
    AdSlot slot;
    slot.unitId = "video";
    AdNetwork::LoadRewardVideoAd(slot, load);
    RunUntil(0.6);
    ASSERT_TRUE(load->ad);
    j.events.clear();
    load->ad->ShowRewardVideoAd(std::make_shared<ThrowingShow>(j));
    RunUntil(5.2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "listener bug"));
    EXPECT_EQ(j.Names().back(), "close");
}

TEST_F(AdNetworkTest, RequestsBeforeStartAreDroppedWithAnError) {
    engine::LogCapture log;
    // Undoes the Start made by SetUp. The ticks that follow show that the dropped request is not
    // answered later either.
    AdNetwork::Stop();
    AdSlot slot;
    slot.unitId = "video";
    AdNetwork::LoadRewardVideoAd(slot, std::make_shared<VideoLoad>(j));
    RunUntil(1.0);
    EXPECT_TRUE(j.Names().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "before Start"));
}

// The buttons of the overlay on a rewarded video of 4 s, skippable after 1 s.
struct ButtonCase {
    const char* name;
    // One of AdNetwork's user actions; its result tells whether the press had an effect.
    bool (*press)(int showId);
    double at;  // seconds after the show opened
    bool acts;
    // The complete journal of the show, including what follows after the press.
    std::vector<std::string> events;
};

class OverlayButtons : public AdNetworkTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(OverlayButtons, ReplaceWhatTheConfiguredUserDoes) {
    const ButtonCase& c = GetParam();
    int opened = 0;
    // The presenter is given the id of the show, which the status queries and button presses below
    // need.
    AdNetwork::SetPresenter([&](int id) { opened = id; });
    auto load = RequestVideo();
    RunUntil(0.6);
    ASSERT_TRUE(load->ad);
    j.events.clear();
    // Times in the cases count from here, not from 0, because loading has already used up part of
    // the clock.
    const double start = AdNetwork::now();
    load->ad->ShowRewardVideoAd(std::make_shared<VideoShow>(j));
    RunUntil(start + 0.15);
    ASSERT_NE(opened, 0) << "the presenter hears of the show on the main thread";
    auto status = AdNetwork::showStatus(opened);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->kind, AdKind::RewardedVideo);
    EXPECT_EQ(status->rewardAmount, 3);
    EXPECT_FLOAT_EQ(status->length, 4.0f);

    RunUntil(start + c.at);
    EXPECT_EQ(c.press(opened), c.acts);
    RunUntil(start + c.at + 0.15);
    // A click leaves the video running, so only a skip or close that acts must end the show at
    // once.
    if (c.acts && c.press != &AdNetwork::UserClick) {
        EXPECT_FALSE(AdNetwork::showStatus(opened)) << "the show closes at once";
    }
    // Ten seconds is well past the 4 s video. Where the press was refused, the configured user
    // closes the show in this time, so the journal still ends with "close".
    RunUntil(start + 10);
    EXPECT_EQ(j.Names(), c.events);
    EXPECT_FALSE(AdNetwork::showStatus(opened));
    EXPECT_FALSE(c.press(opened)) << "nothing to press once the show is gone";
}

// A video watched to its end: the reward is verified after completion and before the close.
const std::vector<std::string> kWatched{"show", "complete", "verify yes 3 coins", "close"};

// The times fall on either side of 1 s, when skipping is allowed, and 4 s, when the video ends. At
// 0.5 s both buttons are refused; at 1.5 s either ends the show without a reward. At 4.2 s the
// reward has been verified, so closing gives the full journal, while there is nothing left to
// skip.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayButtons,
    ::testing::Values(ButtonCase{"SkipTooEarly", &AdNetwork::UserSkip, 0.5, false, kWatched},
                      ButtonCase{"Skip", &AdNetwork::UserSkip, 1.5, true, {"show", "skip", "close"}},
                      ButtonCase{"CloseWhilePlaying", &AdNetwork::UserClose, 1.5, true, {"show", "close"}},
                      ButtonCase{"CloseTooEarly", &AdNetwork::UserClose, 0.5, false, kWatched},
                      ButtonCase{"CloseTheEndCard", &AdNetwork::UserClose, 4.2, true, kWatched},
                      ButtonCase{"SkipTheEndCard", &AdNetwork::UserSkip, 4.2, false, kWatched},
                      ButtonCase{"CallToAction",
                                 &AdNetwork::UserClick,
                                 2.0,
                                 true,
                                 {"show", "click", "complete", "verify yes 3 coins", "close"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
