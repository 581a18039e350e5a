#pragma once
// Hands work from other threads (the ad SDK's) to the main thread, where it runs once a frame,
// guarded, in the order it was posted.
#include <functional>

namespace engine {
class Engine;
}

namespace game {

class MainThreadQueue {
public:
    // Any thread.
    static void Post(std::function<void()> work);
    // Main thread: runs what was posted so far (work posted meanwhile waits for the next call).
    static void RunPending();
    static size_t pendingCount();
    // Runs the queue at the start of every frame (after the ad network's tick); adding it
    // again does nothing. Work left at shutdown is dropped.
    static void Install(engine::Engine& engine);
};

}  // namespace game
