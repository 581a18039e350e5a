#pragma once
// The test network's state, shared by its clock and thread (AdNetwork.cpp), its loads
// (AdLoads.cpp) and its shows (AdShows.cpp). Everything here is guarded by Network::mutex;
// functions named ...Locked expect it held, the others take it themselves.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Random.h"
#include "packages/adsdk/AdNetwork.h"

namespace adsdk::detail {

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
    std::function<void(int code, const std::string&message)> renderFailed, showFailed;
    double endCard = 0.5;  // from the end of the video to the configured user's close
};

struct ShowRecord {
    ShowStatus status;
    double start = 0;
    std::shared_ptr<const ShowEvents> events;
};

struct Network {
    // The process ends while the network runs (the display went away, exit() from a library):
    // the thread is stopped and joined, never left joinable, which would abort the exit.
    ~Network() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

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
    engine::RandomStream random{1};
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

Network& N();

void ScheduleLocked(Network& n, Where where, double delay, std::function<void()> fn, int showId = 0,
                    Effect effect = Effect::None);
// The show's state once a task's event goes out.
void ApplyEffectLocked(Network& n, int showId, Effect effect);
// Forgets what the show was going to do next.
void CancelShowTasksLocked(Network& n, int showId);
void Schedule(Where where, double delay, std::function<void()> fn);
std::optional<TestAdUnit> FindUnit(const std::string& unitId, AdKind kind);
bool Fills(const TestAdUnit& unit);
// Counts the request; false (logged) when the network was never started.
bool Request(AdKind kind, bool show);
std::string UnknownUnitMessage(const std::string& unitId);

}  // namespace adsdk::detail
