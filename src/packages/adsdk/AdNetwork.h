#pragma once
// The ad network the game talks to. Here it is the local test network: ad units by id with a
// configured fill, load latency, ad length and user behaviour, and a thread of its own on
// which it reports shows, closes, rewards and splash events, as a phone SDK does (where the
// platform has no threads, Tick runs those reports first, then the main thread's). A phone
// build puts a real SDK behind the same calls.
//
// Its clock is the engine's real time, advanced by Tick once a frame (InstallTestNetwork
// plugs that into the frame loop); Tick returns once the network's thread has delivered
// everything that fell due, so a headless run on a simulated clock sees the same events in
// the same frames every time.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "packages/adsdk/AdListeners.h"
#include "packages/adsdk/AdTypes.h"

namespace engine {
class Engine;
}

namespace adsdk {

class SplashAd {
public:
    explicit SplashAd(std::string unitId) : m_UnitId(std::move(unitId)) {}
    // Shows once; a second show reports a show failure.
    void Show(std::shared_ptr<SplashAdInteractionListener> listener);
    const std::string& unitId() const { return m_UnitId; }

private:
    std::string m_UnitId;
    std::atomic<bool> m_Shown{false};
};

class RewardVideoAd {
public:
    RewardVideoAd(std::string unitId, std::string rewardName, int rewardAmount)
        : m_UnitId(std::move(unitId)), m_RewardName(std::move(rewardName)), m_RewardAmount(rewardAmount) {}
    void ShowRewardVideoAd(std::shared_ptr<RewardAdInteractionListener> listener);
    const std::string& unitId() const { return m_UnitId; }

private:
    std::string m_UnitId;
    std::string m_RewardName;
    int m_RewardAmount;
    std::atomic<bool> m_Shown{false};
};

class FullScreenVideoAd {
public:
    explicit FullScreenVideoAd(std::string unitId) : m_UnitId(std::move(unitId)) {}
    void ShowFullScreenVideo(std::shared_ptr<FullScreenVideoAdInteractionListener> listener,
                             const AdShowSceneInfo& scene);
    const std::string& unitId() const { return m_UnitId; }

private:
    std::string m_UnitId;
    std::atomic<bool> m_Shown{false};
};

// Error codes the network reports.
struct AdError {
    static constexpr int UnknownUnit = 40001;
    static constexpr int NoFill = 20001;
    static constexpr int NotStarted = 40002;
    static constexpr int AlreadyShown = 30002;
    static constexpr int RenderFailed = 30003;
    static constexpr int ShowFailed = 30004;
};

class AdNetwork {
public:
    // Starts the network (and its thread, when config.ownThread) with these units and its clock at `now` (a
    // running network is restarted).
    static void Start(TestNetworkConfig config, double now = 0);
    static void Stop();
    static bool running();

    // Main thread, once a frame: advances the network's clock to `now` (seconds) and delivers
    // what fell due: on the network's thread first, then the main-thread events here.
    static void Tick(double now);
    static double now();
    // The network's thread; no id when it runs without one.
    static std::thread::id networkThreadId();

    static void LoadSplashAd(const AdSlot& slot, std::shared_ptr<SplashAdListener> listener,
                             float timeoutSeconds);
    // The network that fills the splash when ours has nothing.
    static void SetSplashFallback(const std::string& appId, const std::string& unitId);
    static void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<RewardVideoAdListener> listener);
    static void LoadFullScreenVideoAd(const AdSlot& slot,
                                      std::shared_ptr<FullScreenVideoAdListener> listener);
    static void LoadBannerAd(const AdSlot& slot, std::shared_ptr<BannerAdListener> listener);

    static VideoOption GetVideoOption(bool muted) { return VideoOption{muted}; }
    // The network's visual test tool (development builds); here only a log line.
    static void LaunchTestTool();

    // The shows on screen. A show is there from its show event until its close event (or the
    // failure that ends it); the test network's overlay follows it from the main thread.
    static std::optional<ShowStatus> showStatus(int showId);
    // Called on the main thread when a show opens, with its id (the overlay that draws it).
    static void SetPresenter(std::function<void(int showId)> presenter);

    // The user's buttons on the overlay. They replace what the configured user would have done
    // next; false when the button does nothing now (the show is gone, or not skippable yet).
    static bool UserSkip(int showId);   // skip the video: skip and close events, no reward
    static bool UserClose(int showId);  // close: the end card, or the video without a skip event
    static bool UserClick(int showId);  // the call to action

    // Replaces the answer of one unit for later loads and shows (tests, development menus).
    static void UpdateUnit(const TestAdUnit& unit);
    // Requests made so far, per kind (tests and diagnostics).
    static int loadCount(AdKind kind);
    static int showCount(AdKind kind);
};

// Starts the network with its overlay on screen and ticks it from the frame loop; stopped
// when the engine shuts down.
void InstallTestNetwork(engine::Engine& engine, TestNetworkConfig config);

}  // namespace adsdk
