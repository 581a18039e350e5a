#include "packages/adsdk/AdNetwork.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace adsdk {
namespace {

enum class Where { Network, Main };

struct Task {
    Where where;
    std::function<void()> fn;
};

struct Network {
    std::mutex mutex;
    std::condition_variable wake;  // the network thread: work is due, or stop
    std::condition_variable idle;  // Tick: the network thread delivered what was due
    std::thread thread;
    std::thread::id threadId;
    bool stop = false;
    bool busy = false;
    bool running = false;
    double clock = 0;
    std::uint64_t seq = 0;
    std::multimap<std::pair<double, std::uint64_t>, Task> tasks;  // by due time, then order
    TestNetworkConfig config;
    engine::RandomStream random {1};
    std::string fallbackAppId, fallbackUnitId;
    int loads[4] = {0, 0, 0, 0};
    int shows[4] = {0, 0, 0, 0};

    bool NetworkTaskDue() const {
        for (auto& [key, task] : tasks) {
            if (key.first > clock) return false;
            if (task.where == Where::Network) return true;
        }
        return false;
    }
};

Network& N() {
    static Network n;
    return n;
}

// With the mutex held.
void ScheduleLocked(Network& n, Where where, double delay, std::function<void()> fn) {
    n.tasks.emplace(std::make_pair(n.clock + std::max(0.0, delay), n.seq++), Task {where, std::move(fn)});
}

void Schedule(Where where, double delay, std::function<void()> fn) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    ScheduleLocked(n, where, delay, std::move(fn));
}

std::optional<TestAdUnit> FindUnit(const std::string& unitId, AdKind kind) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    for (auto& u : n.config.units)
        if (u.unitId == unitId && u.kind == kind) return u;
    return std::nullopt;
}

bool Fills(const TestAdUnit& unit) {
    if (unit.fill >= 1.0f) return true;
    if (unit.fill <= 0.0f) return false;
    Network& n = N();
    std::lock_guard lock(n.mutex);
    return n.random.value() < unit.fill;
}

// Counts the request; false (logged) when the network was never started.
bool Request(AdKind kind, bool show) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    (show ? n.shows : n.loads)[static_cast<int>(kind)]++;
    if (!n.running) engine::Debug::LogError("ad network: request before Start is dropped");
    return n.running;
}

std::string UnknownUnitMessage(const std::string& unitId) { return fmt::format("unknown ad unit '{}'", unitId); }

void WorkerLoop() {
    Network& n = N();
    std::unique_lock lock(n.mutex);
    while (!n.stop) {
        n.wake.wait(lock, [&] { return n.stop || n.NetworkTaskDue(); });
        while (!n.stop) {
            auto it = n.tasks.begin();
            while (it != n.tasks.end() && it->first.first <= n.clock && it->second.where != Where::Network) ++it;
            if (it == n.tasks.end() || it->first.first > n.clock) break;
            std::function<void()> fn = std::move(it->second.fn);
            n.tasks.erase(it);
            n.busy = true;
            lock.unlock();
            std::string failure;
            try {
                fn();
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "unknown exception";
            }
            lock.lock();
            // The log belongs to the main thread: the report waits for the next tick there.
            if (!failure.empty())
                ScheduleLocked(n, Where::Main, 0, [failure] {
                    engine::Debug::LogErrorFormat("ad network: a listener threw: {}", failure);
                });
            n.busy = false;
        }
        n.idle.notify_all();
    }
}

class TickSystem : public engine::EngineSystem {
public:
    void OnFrameBegin() override { AdNetwork::Tick(engine::Time::realtimeSinceStartupAsDouble()); }
    void OnShutdown() override { AdNetwork::Stop(); }
};

}  // namespace

void AdNetwork::Start(TestNetworkConfig config, double now) {
    Stop();
    Network& n = N();
    {
        std::lock_guard lock(n.mutex);
        n.stop = false;
        n.running = true;
        n.tasks.clear();
        n.clock = now;
        n.random.InitState(config.seed);
        n.config = std::move(config);
        for (int i = 0; i < 4; ++i) n.loads[i] = n.shows[i] = 0;
    }
    n.thread = std::thread(WorkerLoop);
    std::lock_guard lock(n.mutex);
    n.threadId = n.thread.get_id();
}

void AdNetwork::Stop() {
    Network& n = N();
    {
        std::lock_guard lock(n.mutex);
        if (!n.running) return;
        n.stop = true;
        n.running = false;
    }
    n.wake.notify_all();
    if (n.thread.joinable()) n.thread.join();
    std::lock_guard lock(n.mutex);
    n.tasks.clear();  // listeners of unfinished requests are let go
    n.threadId = {};
}

bool AdNetwork::running() {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    return n.running;
}

double AdNetwork::now() {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    return n.clock;
}

std::thread::id AdNetwork::networkThreadId() {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    return n.threadId;
}

void AdNetwork::Tick(double now) {
    Network& n = N();
    std::vector<std::function<void()>> mainTasks;
    {
        std::unique_lock lock(n.mutex);
        if (!n.running) return;
        n.clock = std::max(n.clock, now);
        n.wake.notify_all();
        n.idle.wait(lock, [&] { return n.stop || (!n.busy && !n.NetworkTaskDue()); });
        for (auto it = n.tasks.begin(); it != n.tasks.end() && it->first.first <= n.clock;) {
            if (it->second.where == Where::Main) {
                mainTasks.push_back(std::move(it->second.fn));
                it = n.tasks.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& fn : mainTasks) engine::GuardedCall(fn);
}

void AdNetwork::LoadSplashAd(const AdSlot& slot, std::shared_ptr<SplashAdListener> listener, float timeoutSeconds) {
    if (!listener || !Request(AdKind::Splash, false)) return;
    auto unit = FindUnit(slot.unitId, AdKind::Splash);
    if (!unit) {
        std::string msg = UnknownUnitMessage(slot.unitId);
        Schedule(Where::Network, 0, [listener, msg] { listener->OnSplashLoadFail(AdError::UnknownUnit, msg); });
        return;
    }
    const double timeout = std::max(0.0f, timeoutSeconds);
    if (unit->loadLatency > timeout) {
        Schedule(Where::Network, timeout, [listener] { listener->OnSplashLoadTimeout(); });
        return;
    }
    if (!Fills(*unit)) {
        Schedule(Where::Network, unit->loadLatency, [listener] { listener->OnSplashLoadFail(AdError::NoFill, "no fill"); });
        return;
    }
    auto ad = std::make_shared<SplashAd>(slot.unitId);
    Schedule(Where::Network, unit->loadLatency, [listener, ad] { listener->OnSplashAdLoad(ad); });
}

void AdNetwork::SetSplashFallback(const std::string& appId, const std::string& unitId) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    n.fallbackAppId = appId;
    n.fallbackUnitId = unitId;
}

void SplashAd::Show(std::shared_ptr<SplashAdInteractionListener> listener) {
    if (!listener || !Request(AdKind::Splash, true)) return;
    auto unit = FindUnit(m_UnitId, AdKind::Splash);
    if (m_Shown.exchange(true) || !unit) {
        Schedule(Where::Network, 0, [listener] { listener->OnShowFail("ad already shown or gone"); });
        return;
    }
    if (unit->showFailure != ShowFailure::None) {
        Schedule(Where::Network, 0, [listener] { listener->OnShowFail("show failed"); });
        return;
    }
    Schedule(Where::Network, 0, [listener] { listener->OnAdShow(); });
    switch (unit->behaviour) {
        case UserBehaviour::WatchToEnd:
            Schedule(Where::Network, unit->watchSeconds, [listener] { listener->OnAdTimeOver(); });
            Schedule(Where::Network, unit->watchSeconds, [listener] { listener->OnAdClose(); });
            break;
        case UserBehaviour::Skip:
            Schedule(Where::Network, unit->closeAfterSeconds, [listener] { listener->OnAdSkip(); });
            Schedule(Where::Network, unit->closeAfterSeconds, [listener] { listener->OnAdClose(); });
            break;
        case UserBehaviour::CloseEarly:
            Schedule(Where::Network, unit->closeAfterSeconds, [listener] { listener->OnAdClose(); });
            break;
        case UserBehaviour::NeverClose: break;
    }
}

void AdNetwork::LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) {
    if (!listener || !Request(AdKind::RewardedVideo, false)) return;
    auto unit = FindUnit(slot.unitId, AdKind::RewardedVideo);
    if (!unit) {
        std::string msg = UnknownUnitMessage(slot.unitId);
        Schedule(Where::Main, 0, [listener, msg] { listener->OnError(AdError::UnknownUnit, msg); });
        return;
    }
    if (!Fills(*unit)) {
        Schedule(Where::Main, unit->loadLatency, [listener] { listener->OnError(AdError::NoFill, "no fill"); });
        return;
    }
    auto ad = std::make_shared<RewardVideoAd>(slot.unitId, slot.rewardName, slot.rewardAmount);
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnRewardVideoAdLoad(ad); });
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnRewardVideoCached(ad); });
}

// The opening of a rewarded or full-screen video show: the configured failure, or the
// show event. False when the show ends here.
template <class Listener>
bool StartVideoShow(const std::shared_ptr<Listener>& L, const TestAdUnit& unit) {
    switch (unit.showFailure) {
        case ShowFailure::None: break;
        case ShowFailure::RenderFail:
            Schedule(Where::Network, 0, [L] { L->OnRenderFail(AdError::RenderFailed, "render failed"); });
            return false;
        case ShowFailure::ShowFail:
            Schedule(Where::Network, 0, [L] { L->OnShowFail(AdError::ShowFailed, "show failed"); });
            return false;
        case ShowFailure::VideoError:
            Schedule(Where::Network, 0, [L] { L->OnAdShow(); });
            Schedule(Where::Network, unit.closeAfterSeconds, [L] { L->OnVideoError(); });
            return false;
    }
    Schedule(Where::Network, 0, [L] { L->OnAdShow(); });
    return true;
}

void RewardVideoAd::ShowRewardVideoAd(std::shared_ptr<RewardAdInteractionListener> listener) {
    if (!listener || !Request(AdKind::RewardedVideo, true)) return;
    auto unit = FindUnit(m_UnitId, AdKind::RewardedVideo);
    if (m_Shown.exchange(true) || !unit) {
        Schedule(Where::Network, 0, [listener] { listener->OnShowFail(AdError::AlreadyShown, "ad already shown"); });
        return;
    }
    auto L = listener;
    if (!StartVideoShow(L, *unit)) return;
    const double after = unit->closeAfterSeconds;
    switch (unit->behaviour) {
        case UserBehaviour::WatchToEnd: {
            const double end = unit->watchSeconds;
            const bool verified = unit->rewardVerified;
            const std::string name = m_RewardName;
            const int amount = m_RewardAmount;
            Schedule(Where::Network, end, [L] { L->OnVideoComplete(); });
            Schedule(Where::Network, end, [L, verified, amount, name] { L->OnRewardVerify(verified, amount, name); });
            Schedule(Where::Network, end + 0.5, [L] { L->OnAdClose(); });  // after the end card
            break;
        }
        case UserBehaviour::Skip:
            Schedule(Where::Network, after, [L] { L->OnVideoSkip(); });
            Schedule(Where::Network, after, [L] { L->OnAdClose(); });
            break;
        case UserBehaviour::CloseEarly: Schedule(Where::Network, after, [L] { L->OnAdClose(); }); break;
        case UserBehaviour::NeverClose: break;
    }
}

void AdNetwork::LoadFullScreenVideoAd(const AdSlot& slot, std::shared_ptr<FullScreenVideoAdListener> listener) {
    if (!listener || !Request(AdKind::FullScreenVideo, false)) return;
    auto unit = FindUnit(slot.unitId, AdKind::FullScreenVideo);
    if (!unit) {
        std::string msg = UnknownUnitMessage(slot.unitId);
        Schedule(Where::Main, 0, [listener, msg] { listener->OnError(AdError::UnknownUnit, msg); });
        return;
    }
    if (!Fills(*unit)) {
        Schedule(Where::Main, unit->loadLatency, [listener] { listener->OnError(AdError::NoFill, "no fill"); });
        return;
    }
    auto ad = std::make_shared<FullScreenVideoAd>(slot.unitId);
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnFullScreenVideoAdLoad(ad); });
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnFullScreenVideoCached(ad); });
}

void FullScreenVideoAd::ShowFullScreenVideo(std::shared_ptr<FullScreenVideoAdInteractionListener> listener,
                                            const AdShowSceneInfo& /*scene*/) {
    if (!listener || !Request(AdKind::FullScreenVideo, true)) return;
    auto unit = FindUnit(m_UnitId, AdKind::FullScreenVideo);
    auto L = listener;
    if (m_Shown.exchange(true) || !unit) {
        Schedule(Where::Network, 0, [L] { L->OnShowFail(AdError::AlreadyShown, "ad already shown"); });
        return;
    }
    if (!StartVideoShow(L, *unit)) return;
    const double after = unit->closeAfterSeconds;
    switch (unit->behaviour) {
        case UserBehaviour::WatchToEnd:
            Schedule(Where::Network, unit->watchSeconds, [L] { L->OnVideoComplete(); });
            Schedule(Where::Network, unit->watchSeconds + 0.5, [L] { L->OnAdClose(); });
            break;
        case UserBehaviour::Skip:
            Schedule(Where::Network, after, [L] { L->OnSkippedVideo(); });
            Schedule(Where::Network, after, [L] { L->OnAdClose(); });
            break;
        case UserBehaviour::CloseEarly: Schedule(Where::Network, after, [L] { L->OnAdClose(); }); break;
        case UserBehaviour::NeverClose: break;
    }
}

void AdNetwork::LoadBannerAd(const AdSlot& slot, std::shared_ptr<BannerAdListener> listener) {
    if (!listener || !Request(AdKind::Banner, false)) return;
    auto unit = FindUnit(slot.unitId, AdKind::Banner);
    if (!unit) {
        std::string msg = UnknownUnitMessage(slot.unitId);
        Schedule(Where::Main, 0, [listener, msg] { listener->OnError(AdError::UnknownUnit, msg); });
        return;
    }
    if (!Fills(*unit)) {
        Schedule(Where::Main, unit->loadLatency, [listener] { listener->OnError(AdError::NoFill, "no fill"); });
        return;
    }
    Schedule(Where::Main, unit->loadLatency, [listener] { listener->OnBannerAdLoad(); });
}

void AdNetwork::LaunchTestTool() { engine::Debug::Log("ad network: the test tool has nothing to show here"); }

void AdNetwork::UpdateUnit(const TestAdUnit& unit) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    for (auto& u : n.config.units)
        if (u.unitId == unit.unitId && u.kind == unit.kind) {
            u = unit;
            return;
        }
    n.config.units.push_back(unit);
}

int AdNetwork::loadCount(AdKind kind) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    return n.loads[static_cast<int>(kind)];
}

int AdNetwork::showCount(AdKind kind) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    return n.shows[static_cast<int>(kind)];
}

void InstallTestNetwork(engine::Engine& engine, TestNetworkConfig config) {
    AdNetwork::Start(std::move(config), engine::Time::realtimeSinceStartupAsDouble());
    if (!engine.GetSystem<TickSystem>()) engine.AddSystem(std::make_unique<TickSystem>(), -100);
}

}  // namespace adsdk
