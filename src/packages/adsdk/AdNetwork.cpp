#include "packages/adsdk/AdNetwork.h"

#include <algorithm>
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
#include "packages/adsdk/TestAdOverlay.h"

namespace adsdk {
namespace {

enum class Where { Network, Main };

// What a task does to its show before its event goes out.
enum class Effect { None, EndCard, Ended };

struct Task {
    Where where;
    std::function<void()> fn;
    int showId = 0;
    Effect effect = Effect::None;
};

// What the listener of one show hears, whatever the kind of ad.
struct ShowEvents {
    std::function<void()> shown, clicked, skipped, completed, closed, videoError;
    std::function<void(int code, const std::string& message)> renderFailed, showFailed;
    double endCard = 0.5;  // from the end of the video to the configured user's close
};

struct ShowRecord {
    ShowStatus status;
    double start = 0;
    std::shared_ptr<const ShowEvents> events;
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
    std::map<int, ShowRecord> open;  // shows on screen, by id
    int nextShowId = 1;
    std::function<void(int)> presenter;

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
void ScheduleLocked(Network& n, Where where, double delay, std::function<void()> fn, int showId = 0,
                    Effect effect = Effect::None) {
    n.tasks.emplace(std::make_pair(n.clock + std::max(0.0, delay), n.seq++),
                    Task {where, std::move(fn), showId, effect});
}

// With the mutex held: the show's state once this task's event goes out.
void ApplyEffectLocked(Network& n, int showId, Effect effect) {
    if (showId == 0 || effect == Effect::None) return;
    if (effect == Effect::Ended) {
        n.open.erase(showId);
    } else if (auto it = n.open.find(showId); it != n.open.end()) {
        it->second.status.phase = ShowPhase::EndCard;
    }
}

// With the mutex held: forgets what the show was going to do next.
void CancelShowTasksLocked(Network& n, int showId) {
    for (auto it = n.tasks.begin(); it != n.tasks.end();)
        it = it->second.showId == showId ? n.tasks.erase(it) : std::next(it);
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

// With the mutex held: what the configured user does from now on.
void PlanUserLocked(Network& n, int id, const TestAdUnit& unit, const ShowEvents& ev) {
    const double after = unit.closeAfterSeconds;
    switch (unit.behaviour) {
        case UserBehaviour::WatchToEnd:
            ScheduleLocked(n, Where::Network, unit.watchSeconds, ev.completed, id, Effect::EndCard);
            ScheduleLocked(n, Where::Network, unit.watchSeconds + ev.endCard, ev.closed, id, Effect::Ended);
            break;
        case UserBehaviour::Skip:
            ScheduleLocked(n, Where::Network, after, ev.skipped, id);
            ScheduleLocked(n, Where::Network, after, ev.closed, id, Effect::Ended);
            break;
        case UserBehaviour::CloseEarly: ScheduleLocked(n, Where::Network, after, ev.closed, id, Effect::Ended); break;
        case UserBehaviour::NeverClose: break;
    }
}

// Opens a show of any kind: the configured failure, or the show event, the overlay on the
// main thread and the configured user's answer.
void OpenShow(AdKind kind, const TestAdUnit& unit, ShowEvents events, std::string rewardName, int rewardAmount) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    switch (unit.showFailure) {
        case ShowFailure::None:
        case ShowFailure::VideoError: break;
        case ShowFailure::RenderFail:
            ScheduleLocked(n, Where::Network, 0, [f = events.renderFailed] { f(AdError::RenderFailed, "render failed"); });
            return;
        case ShowFailure::ShowFail:
            ScheduleLocked(n, Where::Network, 0, [f = events.showFailed] { f(AdError::ShowFailed, "show failed"); });
            return;
    }
    const int id = n.nextShowId++;
    ShowRecord& r = n.open[id];
    r.start = n.clock;
    r.status.showId = id;
    r.status.kind = kind;
    r.status.length = std::max(0.0f, unit.watchSeconds);
    // A splash can be skipped at once; a video once its skip time has passed.
    r.status.skippableAfter =
        kind == AdKind::Splash ? 0.0f : std::clamp(unit.closeAfterSeconds, 0.0f, r.status.length);
    r.status.rewardName = std::move(rewardName);
    r.status.rewardAmount = rewardAmount;
    r.events = std::make_shared<const ShowEvents>(std::move(events));
    const ShowEvents& ev = *r.events;
    ScheduleLocked(n, Where::Network, 0, ev.shown, id);
    if (n.presenter) ScheduleLocked(n, Where::Main, 0, [p = n.presenter, id] { p(id); });
    if (unit.showFailure == ShowFailure::VideoError) {
        ScheduleLocked(n, Where::Network, unit.closeAfterSeconds, ev.videoError, id, Effect::Ended);
        return;
    }
    PlanUserLocked(n, id, unit, ev);
}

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
            ApplyEffectLocked(n, it->second.showId, it->second.effect);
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
        n.open.clear();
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
    n.open.clear();
    n.presenter = nullptr;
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

// A load of a video or a banner: the unit, or null after scheduling the unit's error for the
// main thread (where the network reports loads).
template <class Listener>
std::optional<TestAdUnit> BeginLoad(AdKind kind, const AdSlot& slot, const std::shared_ptr<Listener>& listener) {
    if (!listener || !Request(kind, false)) return std::nullopt;
    auto unit = FindUnit(slot.unitId, kind);
    if (!unit) {
        std::string msg = UnknownUnitMessage(slot.unitId);
        Schedule(Where::Main, 0, [listener, msg] { listener->OnError(AdError::UnknownUnit, msg); });
        return std::nullopt;
    }
    if (!Fills(*unit)) {
        Schedule(Where::Main, unit->loadLatency, [listener] { listener->OnError(AdError::NoFill, "no fill"); });
        return std::nullopt;
    }
    return unit;
}

// A show of a rewarded or full-screen video: the unit, or null after reporting a second show.
template <class Listener>
std::optional<TestAdUnit> BeginVideoShow(AdKind kind, const std::string& unitId, std::atomic<bool>& shown,
                                         const std::shared_ptr<Listener>& L) {
    if (!L || !Request(kind, true)) return std::nullopt;
    auto unit = FindUnit(unitId, kind);
    if (shown.exchange(true) || !unit) {
        Schedule(Where::Network, 0, [L] { L->OnShowFail(AdError::AlreadyShown, "ad already shown"); });
        return std::nullopt;
    }
    return unit;
}

// The events both kinds of video report alike.
template <class Listener>
ShowEvents VideoEvents(const std::shared_ptr<Listener>& L) {
    ShowEvents ev;
    ev.shown = [L] { L->OnAdShow(); };
    ev.clicked = [L] { L->OnAdVideoBarClick(); };
    ev.closed = [L] { L->OnAdClose(); };
    ev.videoError = [L] { L->OnVideoError(); };
    ev.renderFailed = [L](int code, const std::string& m) { L->OnRenderFail(code, m); };
    ev.showFailed = [L](int code, const std::string& m) { L->OnShowFail(code, m); };
    return ev;
}

void SplashAd::Show(std::shared_ptr<SplashAdInteractionListener> listener) {
    if (!listener || !Request(AdKind::Splash, true)) return;
    auto unit = FindUnit(m_UnitId, AdKind::Splash);
    auto L = listener;
    if (m_Shown.exchange(true) || !unit) {
        Schedule(Where::Network, 0, [L] { L->OnShowFail("ad already shown or gone"); });
        return;
    }
    ShowEvents ev;
    ev.shown = [L] { L->OnAdShow(); };
    ev.clicked = [L] { L->OnAdClicked(); };
    ev.skipped = [L] { L->OnAdSkip(); };
    ev.completed = [L] { L->OnAdTimeOver(); };
    ev.closed = [L] { L->OnAdClose(); };
    // A splash has one failure event for everything that goes wrong on screen.
    ev.videoError = [L] { L->OnShowFail("video error"); };
    ev.renderFailed = ev.showFailed = [L](int, const std::string&) { L->OnShowFail("show failed"); };
    ev.endCard = 0;  // closes with its count-down
    TestAdUnit u = *unit;
    if (u.showFailure != ShowFailure::None) u.showFailure = ShowFailure::ShowFail;
    OpenShow(AdKind::Splash, u, std::move(ev), {}, 0);
}

void AdNetwork::LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) {
    auto unit = BeginLoad(AdKind::RewardedVideo, slot, listener);
    if (!unit) return;
    auto ad = std::make_shared<RewardVideoAd>(slot.unitId, slot.rewardName, slot.rewardAmount);
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnRewardVideoAdLoad(ad); });
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnRewardVideoCached(ad); });
}

void RewardVideoAd::ShowRewardVideoAd(std::shared_ptr<RewardAdInteractionListener> listener) {
    auto L = listener;
    auto unit = BeginVideoShow(AdKind::RewardedVideo, m_UnitId, m_Shown, L);
    if (!unit) return;
    ShowEvents ev = VideoEvents(L);
    ev.skipped = [L] { L->OnVideoSkip(); };
    ev.completed = [L, verified = unit->rewardVerified, amount = m_RewardAmount, name = m_RewardName] {
        L->OnVideoComplete();
        L->OnRewardVerify(verified, amount, name);
    };
    OpenShow(AdKind::RewardedVideo, *unit, std::move(ev), m_RewardName, m_RewardAmount);
}

void AdNetwork::LoadFullScreenVideoAd(const AdSlot& slot, std::shared_ptr<FullScreenVideoAdListener> listener) {
    auto unit = BeginLoad(AdKind::FullScreenVideo, slot, listener);
    if (!unit) return;
    auto ad = std::make_shared<FullScreenVideoAd>(slot.unitId);
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnFullScreenVideoAdLoad(ad); });
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnFullScreenVideoCached(ad); });
}

void FullScreenVideoAd::ShowFullScreenVideo(std::shared_ptr<FullScreenVideoAdInteractionListener> listener,
                                            const AdShowSceneInfo& /*scene*/) {
    auto L = listener;
    auto unit = BeginVideoShow(AdKind::FullScreenVideo, m_UnitId, m_Shown, L);
    if (!unit) return;
    ShowEvents ev = VideoEvents(L);
    ev.skipped = [L] { L->OnSkippedVideo(); };
    ev.completed = [L] { L->OnVideoComplete(); };
    OpenShow(AdKind::FullScreenVideo, *unit, std::move(ev), {}, 0);
}

void AdNetwork::LoadBannerAd(const AdSlot& slot, std::shared_ptr<BannerAdListener> listener) {
    auto unit = BeginLoad(AdKind::Banner, slot, listener);
    if (!unit) return;
    Schedule(Where::Main, unit->loadLatency, [listener] { listener->OnBannerAdLoad(); });
}

namespace {

// With the mutex held.
ShowStatus StatusLocked(const Network& n, const ShowRecord& r) {
    ShowStatus s = r.status;
    s.elapsed = std::max(0.0, n.clock - r.start);
    return s;
}

// With the mutex held: the user's skip or close button ends the show now, when it is live.
bool EndByUserLocked(Network& n, int showId, bool skip) {
    auto it = n.open.find(showId);
    if (it == n.open.end()) return false;
    const ShowStatus s = StatusLocked(n, it->second);
    if (!(skip ? s.canSkip() : s.canSkip() || s.phase == ShowPhase::EndCard)) return false;
    auto ev = it->second.events;
    CancelShowTasksLocked(n, showId);
    if (skip) ScheduleLocked(n, Where::Network, 0, ev->skipped, showId);
    ScheduleLocked(n, Where::Network, 0, ev->closed, showId, Effect::Ended);
    return true;
}

}  // namespace

std::optional<ShowStatus> AdNetwork::showStatus(int showId) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    auto it = n.open.find(showId);
    if (it == n.open.end()) return std::nullopt;
    return StatusLocked(n, it->second);
}

void AdNetwork::SetPresenter(std::function<void(int)> presenter) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    n.presenter = std::move(presenter);
}

bool AdNetwork::UserSkip(int showId) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    return EndByUserLocked(n, showId, true);
}

bool AdNetwork::UserClose(int showId) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    return EndByUserLocked(n, showId, false);
}

bool AdNetwork::UserClick(int showId) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    auto it = n.open.find(showId);
    if (it == n.open.end()) return false;
    ScheduleLocked(n, Where::Network, 0, it->second.events->clicked, showId);
    return true;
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
    AdNetwork::SetPresenter([](int showId) { TestAdOverlay::Open(showId); });
    if (!engine.GetSystem<TickSystem>()) engine.AddSystem(std::make_unique<TickSystem>(), -100);
}

}  // namespace adsdk
