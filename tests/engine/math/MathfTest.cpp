/*
 * Checks the scalar helpers, mainly at the points where plain float or int arithmetic goes wrong:
 * ties, overflow, NaN, negative times, empty ranges and angles crossing a full turn. Most tests
 * walk a table of inputs with expected results. The SmoothDamp tests instead simulate many frames,
 * feeding each returned value and the velocity kept by reference into the next call, and check
 * properties at each step.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

using engine::Mathf;

TEST(Mathf, RoundGoesHalfToEven) {
    struct Case {
        float in;
        float out;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 8388607.5 is the largest
    // float with a fractional part, where adding 0.5 and flooring depends on exact arithmetic. The
    // result for -0.5 may be negative zero, which compares equal to 0.
    const Case cases[] = {{0.5f, 0.0f},
                          {1.5f, 2.0f},
                          {2.5f, 2.0f},
                          {3.5f, 4.0f},
                          {-0.5f, 0.0f},
                          {-1.5f, -2.0f},
                          {-2.5f, -2.0f},
                          {2.49f, 2.0f},
                          {2.51f, 3.0f},
                          {-2.51f, -3.0f},
                          {1e10f, 1e10f},
                          {0.0f, 0.0f},
                          {8388607.5f, 8388608.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::Round(c.in), c.out);
        // Leaves out 1e10, which does not fit an int: the cast in the expectation would be
        // undefined behaviour.
        if (Mathf::Abs(c.out) < 1e9f) {
            EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out));
        }
    }
}

TEST(Mathf, IntConversionsSaturateInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(Mathf::FloorToInt(-3.5f), -4);
    EXPECT_EQ(Mathf::CeilToInt(-3.5f), -3);
    EXPECT_EQ(Mathf::CeilToInt(3.01f), 4);
    // Converting an out-of-range float to int is undefined in C++, so the helpers pin such values
    // to the int limits and turn NaN into 0.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), kMax);
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), kMin);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), kMax);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive, while even a tiny negative
    // value gives -1.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(Mathf, RepeatAndPingPongWrapNegativeTimes) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat has a period of length and PingPong one of twice that. With length 2, -0.5 repeats to
    // 1.5 but reflects to 0.5, and 2.5 repeats to 0.5 but reflects to 1.5. A length of 0 gives 0
    // instead of a division by zero.
    const Case cases[] = {
        {0.5f, 2.0f, 0.5f, 0.5f},  {2.5f, 2.0f, 0.5f, 1.5f},  {3.0f, 2.0f, 1.0f, 1.0f},
        {4.0f, 2.0f, 0.0f, 0.0f},  {5.0f, 2.0f, 1.0f, 1.0f},  {-0.5f, 2.0f, 1.5f, 0.5f},
        {-1.0f, 2.0f, 1.0f, 1.0f}, {-3.0f, 2.0f, 1.0f, 1.0f}, {-4.0f, 2.0f, 0.0f, 0.0f},
        {7.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " length=" << c.length);
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat);
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong);
    }
    // A hair below zero must stay inside [0, length), not round up to length.
    float r = Mathf::Repeat(-1e-9f, 360.0f);
    // Floats near 360 are about 0.00003 apart, so a plain 360 - 1e-9 rounds to 360, outside the
    // half-open range.
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
}

TEST(Mathf, DeltaAngleTakesTheShortWayAcross180) {
    struct Case {
        float current, target, delta;
    };
    // The difference is brought into the range from -180 to 180: 0 to 190 becomes 190 - 360 =
    // -170. Exactly half a turn comes out as +180, even for a target of -540.
    const Case cases[] = {{350.0f, 10.0f, 20.0f},  {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},
                          {0.0f, 190.0f, -170.0f}, {720.0f, 30.0f, 30.0f},  {-170.0f, 170.0f, -20.0f},
                          {90.0f, 90.0f, 0.0f},    {0.0f, -540.0f, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        float d = Mathf::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.delta, 1e-4f);
        EXPECT_GE(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
    // The short way from 350 to 10 is +20, so halfway is 360, which Repeat folds back to 0.
    EXPECT_NEAR(Mathf::Repeat(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The step of 50 exceeds the 20 degrees left, so the target is returned as given, 10 and not
    // 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(Mathf, LerpFamilyClampsAndHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 10.0f), 1.0f);
    // The range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    // Equal ends leave no range to divide by, so the result is 0 whatever the value.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The weight is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    // The step is a distance, so it stays positive even when moving down.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
}

TEST(Mathf, ApproximatelyIsRelativeAwayFromZero) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // A gap of 0.5 at one million is a relative 5e-7 and passes, while 1e-4 at 1 is too much.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // Near zero the tolerance is a few denormals, not an absolute 1e-6.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-10f));
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, maxSpeed, dt;
    };
    // The last row limits the speed to 2 units per second. Its 2000 frames cover about 33 seconds,
    // ample for the 10 units to travel.
    const Case cases[] = {
        {0.0f, 10.0f, 0.3f, Mathf::Infinity, 1.0f / 60.0f},
        {5.0f, -3.0f, 0.1f, Mathf::Infinity, 1.0f / 30.0f},
        {0.0f, 10.0f, 0.05f, Mathf::Infinity, 0.5f},  // frame far longer than the smoothing time
        {0.0f, 10.0f, 0.3f, 2.0f, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " dt=" << c.dt);
        float x = c.from;
        float v = 0.0f;
        // Multiplying by the direction lets the same inequalities serve rising and falling moves;
        // from 5 to -3 it is -1.
        float dir = Mathf::Sign(c.to - c.from);
        for (int i = 0; i < 2000; ++i) {
            float next = Mathf::SmoothDamp(x, c.to, v, c.smoothTime, c.maxSpeed, c.dt);
            ASSERT_LE((next - c.to) * dir, 0.0f) << "overshot at step " << i;
            ASSERT_GE((next - x) * dir, 0.0f) << "moved backwards at step " << i;
            // At a limit of 2 and 60 frames per second a step may cover at most about 0.033. With
            // an infinite limit the bound is infinite too, and the small additions absorb
            // rounding.
            ASSERT_LE(Mathf::Abs(next - x), c.maxSpeed * c.dt * 1.0001f + 1e-6f) << "too fast at step " << i;
            x = next;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
    float v = 3.0f;
    // A frame of zero length must return the current value and keep the velocity; deriving a
    // velocity by dividing by the time step would break here.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, v, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(v, 3.0f);
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int in;
        bool isPower;
        int next;
    };
    // Zero and negative inputs are not powers and give 0 as the next one. Above 2^30 the next
    // power would be 2^31, which does not fit an int, so that gives 0 as well.
    const Case cases[] = {{0, false, 0},
                          {1, true, 1},
                          {2, true, 2},
                          {3, false, 4},
                          {64, true, 64},
                          {65, false, 128},
                          {-4, false, 0},
                          {1 << 30, true, 1 << 30},
                          {(1 << 30) + 1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.isPower);
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next);
    }
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
}

TEST(Mathf, ClampAndMinMax) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_FLOAT_EQ(Mathf::Max({3.0f, -1.0f, 2.0f}), 3.0f);
    // The smallest int has no positive counterpart, so its absolute value is pinned to the largest
    // int.
    EXPECT_EQ(Mathf::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
}

TEST(Mathf, SmoothDampAngleTurnsTheShortWay) {
    float angle = 350.0f;
    float v = 0.0f;
    for (int i = 0; i < 300; ++i) {
        float next = Mathf::SmoothDampAngle(angle, 10.0f, v, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
        // The angle is not wrapped as it turns: it climbs from 350 through 360 to 370, the same
        // heading as the target of 10.
        ASSERT_GE(next, angle) << "turned the long way at step " << i;
        angle = next;
    }
    EXPECT_NEAR(angle, 370.0f, 1e-2f);
}
