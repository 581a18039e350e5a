#pragma once
// Keeps a windowed run at the target frame rate when vsync does not: sleeps until the next
// frame's time. A frame that ran late moves the schedule instead of making the next frames
// rush to catch up.
#include <chrono>

namespace engine {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // fps <= 0: no limit.
    void SetTarget(int fps);
    int target() const { return m_Fps; }
    // Call once per frame after presenting; returns how long it slept.
    Clock::duration Wait();
    // The time of the next frame (tests).
    Clock::time_point nextDeadline() const { return m_Next; }
    // For tests: a clock to read instead of the real one, and no real sleep.
    void UseFakeClockForTests(Clock::time_point* now) { m_FakeNow = now; }

private:
    Clock::time_point Now() const { return m_FakeNow ? *m_FakeNow : Clock::now(); }

    int m_Fps = 0;
    Clock::time_point m_Next{};
    bool m_Started = false;
    Clock::time_point* m_FakeNow = nullptr;
};

}  // namespace engine
