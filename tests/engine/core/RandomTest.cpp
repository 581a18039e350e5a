/*
 * Checks that the seeded generator repeats its sequences exactly, keeps to its range bounds and
 * spreads values evenly. Floats are compared by bit pattern, so the slightest change in arithmetic
 * shows. Every stream starts from a fixed seed, which makes the statistical checks repeatable
 * rather than occasionally unlucky. The order of draws matters throughout, since each draw moves
 * the stream's state on.
 */
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

using engine::Random;
using engine::RandomStream;

// Copies the bytes instead of converting the value, so 1.0f gives 0x3F800000. Unlike ==, this also
// tells 0.0f from -0.0f.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A mix of every call, as game code would make them.
std::vector<std::uint32_t> Trace(RandomStream& r, int rounds) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < rounds; ++i) {
        // This draw must stay first and keep its bounds: the shared-stream check compares ta[0]
        // with its own Range(-10, 1000).
        out.push_back(static_cast<std::uint32_t>(r.Range(-10, 1000)));
        out.push_back(Bits(r.Range(-2.5f, 7.0f)));
        out.push_back(Bits(r.value()));
        auto v = r.insideUnitSphere();
        auto q = r.rotation();
        // Seven words here and three above make ten a round, so 200 rounds give 2000 words to
        // compare.
        for (float f : {v.x, v.y, v.z, q.x, q.y, q.z, q.w}) out.push_back(Bits(f));
    }
    return out;
}

TEST(Random, SameSeedSameSequenceOnEveryPath) {
    RandomStream a(12345), b(12345), c(12346);
    auto ta = Trace(a, 200);
    EXPECT_EQ(ta, Trace(b, 200));
    EXPECT_NE(ta, Trace(c, 200));

    // The shared stream is the same generator.
    Random::InitState(12345);
    EXPECT_EQ(Random::Stream().state(), RandomStream(12345).state());
    EXPECT_EQ(Random::Range(-10, 1000), static_cast<int>(ta[0]));

    // A saved state resumes the sequence exactly.
    RandomStream d(7);
    // Moves the stream on before saving, so the saved state is one from mid-sequence and not
    // merely what the seed gives.
    Trace(d, 10);
    RandomStream::State saved = d.state();
    auto rest = Trace(d, 50);
    // A different seed from d's, so equal traces can come only from the restored state.
    RandomStream e(99);
    e.SetState(saved);
    EXPECT_EQ(Trace(e, 50), rest);
}

// Pinned outputs: a change here breaks every recorded replay and seeded level.
TEST(Random, SequenceIsPinned) {
    RandomStream r(2024);
    // Braced initialisers are evaluated left to right, so the draws have a defined order. The same
    // calls as function arguments would not.
    std::array<std::uint32_t, 4> raw{r.NextUInt(), r.NextUInt(), r.NextUInt(), r.NextUInt()};
    std::array<int, 4> ints{r.Range(0, 100), r.Range(0, 100), r.Range(-50, 50), r.Range(0, 7)};
    std::array<std::uint32_t, 2> floats{Bits(r.value()), Bits(r.Range(-1.0f, 1.0f))};
    EXPECT_EQ(raw, (std::array<std::uint32_t, 4>{0x21263E7Eu, 0x51D32897u, 0xC8E3ABB4u, 0x081333F3u}));
    EXPECT_EQ(ints, (std::array<int, 4>{73, 72, 33, 0}));
    EXPECT_EQ(floats, (std::array<std::uint32_t, 2>{0x3F609CBFu, 0x3F50E3ECu}));
}

TEST(Random, ZeroSeedAndZeroStateStillProduceNumbers) {
    RandomStream r(0);
    // The order of the two draws is unspecified here, but OR gives the same result either way.
    EXPECT_NE(r.NextUInt() | r.NextUInt(), 0u);
    // A state of four zero words must not leave the stream giving zeros for ever, so eight draws
    // are ORed together and one set bit is enough.
    r.SetState({0, 0, 0, 0});
    std::uint32_t any = 0;
    for (int i = 0; i < 8; ++i) any |= r.NextUInt();
    EXPECT_NE(any, 0u);
}

TEST(Random, IntegerRangesStayBelowMaxAndReachEveryValue) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 10}, Case{-5, 5}, Case{-3, -1}, Case{7, 8}, Case{0, 1}, Case{INT_MAX - 3, INT_MAX},
                   Case{INT_MIN, INT_MIN + 3}}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
        RandomStream r(static_cast<std::uint32_t>(c.min) ^ 0x5eedu);
        // One counter for each value in the range: [-5, 5) gives 10, [7, 8) gives 1. The
        // subtraction is done in 64 bits so that a wide span cannot overflow int.
        std::vector<int> seen(static_cast<size_t>(static_cast<long long>(c.max) - c.min), 0);
        for (int i = 0; i < 20000; ++i) {
            int v = r.Range(c.min, c.max);
            // These two asserts leave the test before an out-of-range value could index outside
            // the counters.
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[static_cast<size_t>(static_cast<long long>(v) - c.min)];
        }
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_GT(seen[i], 0) << "value " << c.min + static_cast<long long>(i);
    }
    // The widest span covers negative and positive values.
    RandomStream r(1);
    // This span holds 2^32 - 1 values, more than int can count. A width computed in int would
    // overflow, so both signs must turn up.
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, IntegerRangeIsEven) {
    RandomStream r(42);
    std::array<int, 6> counts{};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(r.Range(0, 6))];
    // Each face is expected 10000 times, with 500 allowed either way.
    for (int c : counts) EXPECT_NEAR(c, n / 6, n / 6 / 20);  // within 5%
}

TEST(Random, EmptyOrReversedRanges) {
    RandomStream r(3);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An integer range with max at or below min returns min, so Range(5, 3) is 5.
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    // A reversed float range behaves differently from an integer one: it still gives values
    // between the two ends.
    for (int i = 0; i < 1000; ++i) {
        float v = r.Range(3.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(Random, FloatMappingReachesBothEndsExactly) {
    EXPECT_EQ(RandomStream::UnitFromBits(0), 0.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // One step of 0x100 from either end must already leave that end: this input lies 0x100 below
    // the top and must map below 1, while 0x100 itself must map above 0.
    EXPECT_LT(RandomStream::UnitFromBits(0xFFFFFEFFu), 1.0f);
    EXPECT_GT(RandomStream::UnitFromBits(0x100u), 0.0f);

    struct Case {
        float min, max;
    };
    // The hard cases are the last two: FLT_MAX - (-FLT_MAX) overflows a float to infinity, and 100
    // to 100.0001 is only about 13 float steps wide, so rounding could pass the end.
    for (Case c : {Case{0.0f, 1.0f}, Case{0.1f, 0.7f}, Case{-3.3f, 1e-7f}, Case{-1e30f, 1e30f},
                   Case{-FLT_MAX, FLT_MAX}, Case{100.0f, 100.0001f}}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "]");
        EXPECT_EQ(RandomStream::RangeFromUnit(c.min, c.max, 0.0f), c.min);
        EXPECT_EQ(RandomStream::RangeFromUnit(c.min, c.max, 1.0f), c.max);
        // Starting from min makes the first comparison a check of the lower bound as well.
        float previous = c.min;
        // The counter needs 64 bits, because a 32-bit one would wrap and never exceed 0xFFFFFFFF.
        // The stride samples the inputs at about 4370 points.
        for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x000F00F1u) {
            float v = RandomStream::RangeFromUnit(
                c.min, c.max, RandomStream::UnitFromBits(static_cast<std::uint32_t>(bits)));
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, previous) << "not monotonic";
            ASSERT_LE(v, c.max);
            previous = v;
        }
    }
}

TEST(Random, ValuesStayInsideTheirShapes) {
    RandomStream r(77);
    double sumX = 0, sumY = 0, sumZ = 0, sumLen = 0;
    double fx = 0, fy = 0, fz = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);

        auto in = r.insideUnitSphere();
        // No tolerance here: rounding must not push a point outside the ball, whereas the sphere
        // and rotation checks below allow 1e-5.
        ASSERT_LE(in.sqrMagnitude(), 1.0f);
        // Volume grows with the cube of the radius, so points spread evenly average 0.75 from the
        // centre. Drawing the radius itself evenly would give 0.5.
        sumLen += in.magnitude();

        auto on = r.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        sumX += on.x;
        sumY += on.y;
        sumZ += on.z;

        auto c = r.insideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);

        auto q = r.rotation();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        // Turning one fixed axis by random rotations must give directions with no bias. The mean
        // of a component over 20000 draws strays by about 0.004, so the 0.03 allowed below is
        // generous.
        auto f = q * engine::Vector3::forward;
        fx += f.x;
        fy += f.y;
        fz += f.z;
    }
    // Uniform in the ball: mean distance from the centre is 3/4.
    EXPECT_NEAR(sumLen / n, 0.75, 0.01);
    // No preferred direction, on the sphere or for rotated axes.
    for (double s : {sumX, sumY, sumZ, fx, fy, fz}) EXPECT_NEAR(s / n, 0.0, 0.03);
}

}  // namespace
