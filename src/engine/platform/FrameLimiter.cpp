/*
 * Wait sleeps until a stored deadline and then moves it on by one period, so small oversleeps do
 * not add up.
 */
#include "engine/platform/FrameLimiter.h"

#include <thread>

namespace engine {

void FrameLimiter::SetTarget(int fps) {
    if (fps == m_Fps) return;
    m_Fps = fps;
    m_Started = false;
}

FrameLimiter::Clock::duration FrameLimiter::Wait() {
    if (m_Fps <= 0) return {};
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_Fps));
    const auto now = Now();
    if (!m_Started) {
        m_Started = true;
        m_Next = now + period;
        return {};
    }
    // Late frame: at 50 fps, a 100 ms deadline reached at 107 ms makes 127 ms the next.
    if (now >= m_Next) {
        m_Next = now + period;
        return {};
    }
    const Clock::duration slept = m_Next - now;
    if (m_FakeNow)
        *m_FakeNow += slept;
    else
        std::this_thread::sleep_until(m_Next);
    m_Next += period;
    return slept;
}

}  // namespace engine
