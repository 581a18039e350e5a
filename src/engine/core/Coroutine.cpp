/*
 * Keeps the coroutine task running on this thread and lets awaiters record on it what they wait
 * for. The engine sets the pointer around each resume; while the coroutine suspends, its awaiter
 * stores a wait or a new leaf frame, and the resume loop acts on that afterwards. With no current
 * task these calls do nothing.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/CoroutineTask.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {
namespace {
thread_local CoroutineTask* t_Current = nullptr;
}

CoroutineTask* CurrentCoroutineTask() {
    return t_Current;
}
void SetCurrentCoroutineTaskInternal(CoroutineTask* t) {
    t_Current = t;
}

void SetCurrentWait(WaitKind kind, double until, std::function<bool()> pred) {
    CoroutineTask* t = t_Current;
    if (!t) return;
    t->wait = kind;
    t->until = until;
    t->predicate = std::move(pred);
    // For NextFrame, timed and Until waits the engine needs a later frame than this one:
    // WaitForSeconds{0} awaited in frame 10 resumes in frame 11.
    t->resumeAfterFrame = Time::frameCount();
}

void SetCurrentLeaf(std::coroutine_handle<> h) {
    if (!t_Current) return;
    t_Current->leaf = h;
    t_Current->handoff = true;
}

void CoroutineFinished() {
    if (t_Current) t_Current->done = true;
}

void CoroutineThrew() {
    if (t_Current) t_Current->done = true;
}
}  // namespace detail

void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::string_view("unknown exception in a coroutine"));
    }
    // The frame ends at its final suspend point; a parent waiting on it simply continues.
}

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
    detail::SetCurrentWait(detail::WaitKind::ScaledTime, Time::timeAsDouble() + seconds, {});
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
    detail::SetCurrentWait(detail::WaitKind::RealTime, Time::realtimeSinceStartupAsDouble() + seconds, {});
}

}  // namespace engine
