#pragma once
// Coroutines on C++20 coroutines. A behaviour starts one with StartCoroutine(Method());
// it runs at once up to its first co_await and is resumed by the engine:
//   co_await NextFrame{};                  after the next frame's Update
//   co_await WaitForSeconds{s};            scaled time
//   co_await WaitForSecondsRealtime{s};    real time
//   co_await WaitUntil{[&]{ return ...; }};
//   co_await WaitForEndOfFrame{};          after rendering
//   co_await WaitForFixedUpdate{};         after the next physics step
//   co_await OtherMethod();                runs another coroutine to its end
// It is stopped when its behaviour is destroyed or its object deactivated.
//
// A coroutine awaiting another, and one ending into its parent, hand over through the engine's
// resume loop rather than by symmetric transfer: the stack does not grow with each hand-over,
// and no tail calls are needed (the web toolchain cannot mix them with its exceptions).
#include <cstdint>
#include <functional>
#include <utility>
#include "engine/core/StdCoroutine.h"

namespace engine {

class Behaviour;

namespace detail {
struct CoroutineTask;
CoroutineTask* CurrentCoroutineTask();
enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Until, EndOfFrame, FixedUpdate };
void SetCurrentWait(WaitKind kind, double until, std::function<bool()> pred);
// The frame the running task resumes next, right away (a hand-over between nested coroutines).
void SetCurrentLeaf(std::coroutine_handle<> h);
void CoroutineFinished();
void CoroutineThrew();
}  // namespace detail

class Coroutine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto cont = h.promise().continuation)
                    detail::SetCurrentLeaf(cont);
                else
                    detail::CoroutineFinished();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Coroutine() = default;
    explicit Coroutine(std::coroutine_handle<promise_type> h) : m_Handle(h) {}
    Coroutine(Coroutine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (m_Handle) m_Handle.destroy();
    }

    // Awaiting a coroutine inside another runs it to its end first.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    void await_suspend(std::coroutine_handle<> parent) noexcept {
        m_Handle.promise().continuation = parent;
        detail::SetCurrentLeaf(m_Handle);
    }
    void await_resume() const noexcept {}

    std::coroutine_handle<promise_type> handle() const { return m_Handle; }
    std::coroutine_handle<promise_type> Release() { return std::exchange(m_Handle, {}); }

private:
    std::coroutine_handle<promise_type> m_Handle;
};

// Identifies a running coroutine for StopCoroutine.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        detail::SetCurrentWait(detail::WaitKind::NextFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(std::coroutine_handle<>) const {
        detail::SetCurrentWait(detail::WaitKind::Until, 0, predicate);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(std::coroutine_handle<>) const {
        auto p = predicate;
        detail::SetCurrentWait(detail::WaitKind::Until, 0, [p] { return !p(); });
    }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        detail::SetCurrentWait(detail::WaitKind::EndOfFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        detail::SetCurrentWait(detail::WaitKind::FixedUpdate, 0, {});
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
