/*
 * Plays one kind of test ad in a loop. Start makes sure a network is running, and Request
 * describes the ad unit and loads it with a new Listener. The listener shows the ad as soon as it
 * is ready and raises a flag in the shared State when the ad closes or fails. Update sees the
 * flag, waits out the pause and requests again.
 */
#include "packages/adsdk/TestAdShowcase.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/adsdk/AdNetwork.h"

namespace adsdk {
namespace {

using StatePtr = std::shared_ptr<TestAdShowcase::State>;
constexpr const char* kUnitId = "gallery-showcase";

// One listener for every kind: loads show at once, closes and failures start the pause.
struct Listener final : SplashAdListener,
                        SplashAdInteractionListener,
                        RewardVideoAdListener,
                        RewardAdInteractionListener,
                        FullScreenVideoAdListener,
                        FullScreenVideoAdInteractionListener,
                        std::enable_shared_from_this<Listener> {
    // The listener holds the State, not the component, so a callback that arrives after the
    // component is gone still writes to live memory.
    explicit Listener(StatePtr s) : state(std::move(s)) {}
    StatePtr state;
    // Only raises a flag, so several endings reported before the next Update, such as an error and
    // then a close, start one pause.
    void End() { state->closed = true; }
    void Opened() { ++state->shows; }

    void OnSplashLoadFail(int, const std::string&) override { End(); }
    // shared_from_this needs the listener to be owned by a shared_ptr, which is why Request
    // creates it with make_shared.
    void OnSplashAdLoad(std::shared_ptr<SplashAd> ad) override { ad->Show(shared_from_this()); }
    void OnSplashLoadTimeout() override { End(); }
    void OnAdShow() override { Opened(); }
    void OnAdClicked() override {}
    void OnAdSkip() override {}
    void OnAdTimeOver() override {}
    void OnAdClose() override { End(); }
    void OnWaterfallFillFail() override {}
    void OnShowFail(const std::string&) override { End(); }

    void OnError(int, const std::string&) override { End(); }
    // Showing waits for the cached callback; doing it here as well would show the same ad twice.
    void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd>) override {}
    void OnRewardVideoCached(std::shared_ptr<RewardVideoAd> ad) override {
        ad->ShowRewardVideoAd(shared_from_this());
    }
    void OnAdVideoBarClick() override {}
    void OnVideoComplete() override {}
    void OnVideoSkip() override {}
    void OnVideoError() override { End(); }
    void OnRewardVerify(bool, int, const std::string&) override {}
    void OnRenderFail(int, const std::string&) override { End(); }
    void OnShowFail(int, const std::string&) override { End(); }

    void OnFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd>) override {}
    void OnFullScreenVideoCached(std::shared_ptr<FullScreenVideoAd> ad) override {
        ad->ShowFullScreenVideo(shared_from_this(), {});
    }
    void OnSkippedVideo() override {}
};

}  // namespace

void TestAdShowcase::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("kind", kind);
    v.Field("watchSeconds", watchSeconds);
    v.Field("closeAfterSeconds", closeAfterSeconds);
    v.Field("pauseSeconds", pauseSeconds);
}

void TestAdShowcase::Start() {
    if (!AdNetwork::running()) InstallTestNetwork(engine::Engine::Get(), {});
    Request();
}

void TestAdShowcase::Request() {
    // Built afresh for each request, so changed fields take effect with the next ad.
    TestAdUnit unit;
    unit.unitId = kUnitId;
    unit.loadLatency = 0.2f;
    unit.watchSeconds = watchSeconds;
    unit.closeAfterSeconds = closeAfterSeconds;
    AdSlot slot;
    slot.unitId = kUnitId;
    auto listener = std::make_shared<Listener>(m_State);
    // Negative means an ad is out, which keeps Update from counting down.
    m_Wait = -1;
    if (kind == "splash") {
        unit.kind = AdKind::Splash;
        AdNetwork::UpdateUnit(unit);
        AdNetwork::LoadSplashAd(slot, listener, 3.0f);
    } else if (kind == "fullScreenVideo") {
        unit.kind = AdKind::FullScreenVideo;
        AdNetwork::UpdateUnit(unit);
        AdNetwork::LoadFullScreenVideoAd(slot, listener);
    } else {
        if (kind != "rewardedVideo")
            engine::Debug::LogWarning("TestAdShowcase: unknown kind '" + kind +
                                      "', showing a rewarded video");
        unit.kind = AdKind::RewardedVideo;
        AdNetwork::UpdateUnit(unit);
        slot.rewardName = "coins";
        slot.rewardAmount = 100;
        AdNetwork::LoadRewardVideoAd(slot, listener);
    }
}

void TestAdShowcase::Update() {
    // Reads and clears in one atomic step, so a close reported from another thread can't be lost
    // in between.
    if (m_State->closed.exchange(false)) m_Wait = pauseSeconds;
    if (m_Wait < 0) return;
    // Unscaled, so a stopped game clock doesn't hold up the loop. With a pause of 1 and frames of
    // 0.25 seconds, the value reaches 0 on the fourth frame and the request goes out on the fifth.
    m_Wait -= engine::Time::unscaledDeltaTime();
    if (m_Wait < 0) Request();
}

}  // namespace adsdk
