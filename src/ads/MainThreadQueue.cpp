/*
 * Keeps posted callbacks in one mutex-guarded list; a system added to the engine drains it at the
 * start of each frame and empties it at shutdown.
 */
#include "ads/MainThreadQueue.h"

#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace game {
namespace {

std::mutex g_Mutex;
std::vector<std::function<void()>> g_Pending;

class QueueSystem : public engine::EngineSystem {
public:
    void OnFrameBegin() override { MainThreadQueue::RunPending(); }
    void OnShutdown() override {
        std::lock_guard lock(g_Mutex);
        g_Pending.clear();
    }
};

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(g_Mutex);
    g_Pending.push_back(std::move(work));
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_Mutex);
        // Taking the whole list and running it after the lock is released lets work call Post
        // without deadlocking on the non-recursive mutex; what it posts lands in the next batch.
        batch.swap(g_Pending);
    }
    for (auto& w : batch) engine::GuardedCall(w);
}

size_t MainThreadQueue::pendingCount() {
    std::lock_guard lock(g_Mutex);
    return g_Pending.size();
}

void MainThreadQueue::Install(engine::Engine& engine) {
    if (!engine.GetSystem<QueueSystem>()) engine.AddSystem(std::make_unique<QueueSystem>(), -50);
}

}  // namespace game
