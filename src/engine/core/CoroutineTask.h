#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/StdCoroutine.h"

namespace engine::detail {

// One running coroutine: the root frame it owns, the innermost frame to resume, and what
// it waits for.
struct CoroutineTask {
    uint64_t id = 0;
    Ref<Behaviour> owner;
    const Behaviour* ownerRaw = nullptr;  // identity only, for stopping by owner
    std::coroutine_handle<Coroutine::promise_type> root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    int resumeAfterFrame = 0;
    std::function<bool()> predicate;
    bool done = false;
    bool cancelled = false;
    bool running = false;
    bool handoff = false;  // leaf changed without a wait: resume it in the same loop

    ~CoroutineTask() {
        if (root) root.destroy();
    }
};

struct InvokeEntry {
    Ref<Behaviour> target;
    const Behaviour* targetRaw = nullptr;
    std::string method;
    double due = 0;
    float repeat = 0;
    uint64_t seq = 0;
    bool cancelled = false;
};

}  // namespace engine::detail
