/*
 * Steps a frame limiter through time by hand and checks the wait that each call returns. The
 * limiter reads the test's own variable as its clock, so no real time has to pass.
 */
#include <gtest/gtest.h>

#include "engine/platform/FrameLimiter.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = FrameLimiter::Clock;

TEST(FrameLimiterTest, SleepsUntilEachFrameIsDueAndNeverRushesAfterALateOne) {
    Clock::time_point now{};
    FrameLimiter limiter;
    limiter.UseFakeClockForTests(&now);
    limiter.SetTarget(50);  // 20 ms a frame
    EXPECT_EQ(limiter.Wait(), Clock::duration{}) << "the first frame starts the schedule";
    now += 5ms;  // a quick frame
    EXPECT_EQ(limiter.Wait(), Clock::duration(15ms));
    // Wait moved the fake clock on by the 15 ms it returned, so it now reads 28 ms, 12 short of
    // the frame due at 40.
    now += 8ms;
    EXPECT_EQ(limiter.Wait(), Clock::duration(12ms));
    now += 70ms;  // a long stall
    EXPECT_EQ(limiter.Wait(), Clock::duration{});
    now += 2ms;  // the next frames keep the full period instead of catching up
    EXPECT_EQ(limiter.Wait(), Clock::duration(18ms));
}

TEST(FrameLimiterTest, NoTargetMeansNoWaiting) {
    Clock::time_point now{};
    FrameLimiter limiter;
    limiter.UseFakeClockForTests(&now);
    for (int fps : {0, -1}) {
        limiter.SetTarget(fps);
        EXPECT_EQ(limiter.Wait(), Clock::duration{});
        EXPECT_EQ(limiter.Wait(), Clock::duration{});
    }
    limiter.SetTarget(100);
    limiter.Wait();
    EXPECT_EQ(limiter.Wait(), Clock::duration(10ms)) << "a new target starts a new schedule";
}

}  // namespace
}  // namespace engine
