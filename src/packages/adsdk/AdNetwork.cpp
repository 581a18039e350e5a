/*
 * Runs a queue of timed tasks against a clock that moves only when Tick advances it or Start sets
 * it. Loads and shows put their listener calls in the queue; those for the network run on the
 * worker thread, or inside Tick when there is none, and those for the main thread run at the end
 * of Tick. One mutex guards the shared state and is released around listener calls, so that they
 * can call back into the network. Requests are dropped unless Start came first, and Stop joins the
 * worker before it clears the queue.
 */
#include "packages/adsdk/AdNetwork.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "packages/adsdk/NetworkState.h"
#include "packages/adsdk/TestAdOverlay.h"

namespace adsdk {
namespace detail {

Network& N() {
    static Network n;
    return n;
}

// With the mutex held.
void ScheduleLocked(Network& n, Where where, double delay, std::function<void()> fn, int showId,
                    Effect effect) {
    // The key is due time, then sequence number: at clock 10 a delay of 0.5 gives 10.5, and two
    // tasks due at 10.5 run in the order they were scheduled. A negative delay counts as 0.
    n.tasks.emplace(std::make_pair(n.clock + std::max(0.0, delay), n.seq++),
                    Task{where, std::move(fn), showId, effect});
}

// With the mutex held: the show's state once this task's event goes out.
void ApplyEffectLocked(Network& n, int showId, Effect effect) {
    // Show ids start at 1, so 0 marks a task that belongs to no show.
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

// Takes the mutex itself, so a caller already holding it must use ScheduleLocked or it would
// deadlock.
void Schedule(Where where, double delay, std::function<void()> fn) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    ScheduleLocked(n, where, delay, std::move(fn));
}

// Both id and kind must match. The result is a copy, usable after the mutex is released while
// UpdateUnit changes the list.
std::optional<TestAdUnit> FindUnit(const std::string& unitId, AdKind kind) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    for (auto& u : n.config.units)
        if (u.unitId == unitId && u.kind == kind) return u;
    return std::nullopt;
}

bool Fills(const TestAdUnit& unit) {
    // Certain outcomes take no random number, so such units do not shift the seeded sequence for
    // the others.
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
    // The count above includes requests dropped here, whether the network never started or has
    // been stopped.
    if (!n.running) engine::Debug::LogError("ad network: request before Start is dropped");
    return n.running;
}

std::string UnknownUnitMessage(const std::string& unitId) {
    return fmt::format("unknown ad unit '{}'", unitId);
}

}  // namespace detail

namespace {

using namespace detail;

// With the mutex held: runs the network's tasks that are due, letting the mutex go around each.
void DeliverNetworkTasks(Network& n, std::unique_lock<std::mutex>& lock) {
    while (!n.stop) {
        // The search starts over each time because the queue may have changed while the mutex was
        // free. Main-thread tasks are passed over and stay queued for Tick.
        auto it = n.tasks.begin();
        while (it != n.tasks.end() && it->first.first <= n.clock && it->second.where != Where::Network) ++it;
        if (it == n.tasks.end() || it->first.first > n.clock) break;
        // The function is moved out and its task erased before the mutex is released, so the
        // listener can schedule or cancel tasks freely. The effect goes first: a listener that
        // asks for showStatus in its close event finds the show gone.
        std::function<void()> fn = std::move(it->second.fn);
        ApplyEffectLocked(n, it->second.showId, it->second.effect);
        n.tasks.erase(it);
        // With its task already erased, a running listener shows only in this flag; without it
        // Tick would stop waiting too early.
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
        // Cleared after the failure report is queued, so a waiting Tick still collects that
        // report.
        n.busy = false;
    }
}

void WorkerLoop() {
    Network& n = N();
    std::unique_lock lock(n.mutex);
    while (!n.stop) {
        // The condition is tested before sleeping, so a wake-up sent while the worker was busy is
        // not lost.
        n.wake.wait(lock, [&] { return n.stop || n.NetworkTaskDue(); });
        DeliverNetworkTasks(n, lock);
        n.idle.notify_all();
    }
}

class TickSystem : public engine::EngineSystem {
public:
    void OnFrameBegin() override { AdNetwork::Tick(engine::Time::realtimeSinceStartupAsDouble()); }
    void OnShutdown() override { AdNetwork::Stop(); }
};

}  // namespace

// Stop runs first so that no old worker touches the state being reset. The show id counter carries
// on, so an id from before a restart cannot match a new show.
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
    std::lock_guard lock(n.mutex);
    if (!n.config.ownThread) return;
    // The mutex is held here, so the worker blocks at its first lock until threadId is set.
    n.thread = std::thread(WorkerLoop);
    n.threadId = n.thread.get_id();
}

// Must not be called from a listener on the network's thread, which would then be joining itself.
void AdNetwork::Stop() {
    Network& n = N();
    {
        std::lock_guard lock(n.mutex);
        if (!n.running) return;
        n.stop = true;
        n.running = false;
    }
    n.wake.notify_all();
    // Joined without the mutex, which the worker needs to leave its loop. A listener still running
    // finishes first and may queue more, so the queue is cleared only afterwards.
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
        // The clock never runs back here: after 12.0, a `now` of 11.9 leaves it at 12.0.
        n.clock = std::max(n.clock, now);
        if (n.thread.joinable()) {
            // Most frames nothing is due: waking the thread only to find that costs a context
            // switch each way, every frame.
            if (n.busy || n.NetworkTaskDue()) {
                n.wake.notify_all();
                // The main thread blocks until the due listeners return, so a network listener
                // must not wait for the main thread.
                n.idle.wait(lock, [&] { return n.stop || (!n.busy && !n.NetworkTaskDue()); });
            }
        } else {
            DeliverNetworkTasks(n, lock);
        }
        for (auto it = n.tasks.begin(); it != n.tasks.end() && it->first.first <= n.clock;) {
            if (it->second.where == Where::Main) {
                mainTasks.push_back(std::move(it->second.fn));
                it = n.tasks.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Run with the mutex free, so these can load, show or stop. Main-thread tasks they queue wait
    // for the next Tick, even with no delay.
    for (auto& fn : mainTasks) engine::GuardedCall(fn);
}

void AdNetwork::LaunchTestTool() {
    engine::Debug::Log("ad network: the test tool has nothing to show here");
}

// Matches on id and kind, and adds the unit when none fits.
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

// Start resets the counts but Stop keeps them, so they can be read after a run.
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
    // Set after Start, which clears the presenter when it stops a running network.
    AdNetwork::SetPresenter([](int showId) { TestAdOverlay::Open(showId); });
    // A second install restarts the network but must not add a second ticking system.
    if (!engine.GetSystem<TickSystem>()) engine.AddSystem(std::make_unique<TickSystem>(), -100);
}

}  // namespace adsdk
