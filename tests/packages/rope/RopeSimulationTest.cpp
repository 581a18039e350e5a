// The particle rope on its own: layout, holding its length, settling, and where cuts split it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "packages/rope/RopeSimulation.h"

namespace rope {
namespace {

using engine::Vector3;

const Vector3 kGravity{0, -9.81f, 0};
const Vector3 kDown{0, -1, 0};
constexpr float kDt = 0.02f;

// The pin starts and ends the step at the same point, so the end is held still, not dragged.
RopeSimulation::Pin Fixed(const Vector3& p) {
    RopeSimulation::Pin pin;
    pin.pinned = true;
    pin.from = pin.to = p;
    return pin;
}

// Measures the links as they lie now, whereas PartLength gives the rest length. `last` is
// inclusive, so a part of one particle gives 0.
float PolylineLength(const RopeSimulation& sim, const RopeSimulation::Part& part) {
    float len = 0;
    for (int i = part.first; i < part.last; ++i) len += (sim.position(i + 1) - sim.position(i)).magnitude();
    return len;
}

// A 2 m rope hung between two points 1.5 m apart.
struct SaggingRope {
    // The 40 links have 41 particles: 20 is the middle, and 10 and 30 mirror each other. The
    // members below are initialised before this body runs, so `a` and `b` already hold their
    // values.
    SaggingRope() { sim.Reset(a, b, 40, 2.0f, kDown); }
    void Settle(int steps) {
        for (int i = 0; i < steps; ++i) sim.Step(kDt, kGravity, Fixed(a), Fixed(b));
    }
    Vector3 a{-0.75f, 3, 0}, b{0.75f, 3, 0};
    RopeSimulation sim;
};

struct Sagging : ::testing::Test, SaggingRope {};

TEST_F(Sagging, IsLaidOutAtItsLengthBelowTheSpan) {
    ASSERT_EQ(sim.parts().size(), 1u);
    EXPECT_NEAR(PolylineLength(sim, sim.parts()[0]), 2.0f, 0.01f);
    // The lowest the middle can hang is a V of two 1 m legs over a half span of 0.75 m, about 0.66
    // m down at y = 2.34. The limit asks for a sag of at least 0.4 m.
    EXPECT_LT(sim.position(20).y, 2.6f) << "the middle sags";
    EXPECT_TRUE(sim.EndsJoined());
}

TEST_F(Sagging, SettlesWithoutStretchingOrTrembling) {
    Settle(250);
    EXPECT_NEAR(PolylineLength(sim, sim.parts()[0]), 2.0f, 0.02f);
    const std::vector<Vector3> before = sim.positions();
    Settle(1);
    float moved = 0;
    for (int i = 0; i < sim.particleCount(); ++i)
        moved = std::max(moved, (sim.position(i) - before[size_t(i)]).magnitude());
    // 2e-4 m in a step of 0.02 s is 0.01 m/s, asked of the particle that moved furthest.
    EXPECT_LT(moved, 2e-4f) << "a rope at rest stays at rest";
    // Symmetric ends give a symmetric curve.
    EXPECT_NEAR(sim.position(10).y, sim.position(30).y, 1e-3f);
}

// A rope hanging straight down from kTop, 2 m long, 20 links of 0.1 m, after `steps` steps
// (one at least, so that its anchor is known to be pinned).
const Vector3 kTop{0, 3, 0};

void StepHanging(RopeSimulation& sim, int steps) {
    const RopeSimulation::Pin free;
    for (int i = 0; i < steps; ++i) sim.Step(kDt, kGravity, Fixed(kTop), free);
}

// Both ends go in as the same point. Cuts made after a single step count on the rope already lying
// straight, with particle i at y = 3 - 0.1 i.
RopeSimulation Hanging(int steps = 1) {
    RopeSimulation sim;
    sim.Reset(kTop, kTop, 20, 2.0f, kDown);
    StepHanging(sim, steps);
    return sim;
}

TEST(RopeSimulation, AnEndDraggedAwayStretchesTheRopeEvenly) {
    RopeSimulation sim;
    sim.Reset(kTop, kTop + Vector3{0, -1, 0}, 10, 1.0f, kDown);
    // The 1 m rope is held over 1.5 m, so its 10 links of 0.1 m must each reach 0.15 m.
    for (int i = 0; i < 100; ++i) sim.Step(kDt, kGravity, Fixed(kTop), Fixed({0, 1.5f, 0}));
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR((sim.position(i + 1) - sim.position(i)).magnitude(), 0.15f, 0.01f) << i;
}

TEST(RopeSimulation, AFreeEndHangsStraightDownAtItsLength) {
    const RopeSimulation sim = Hanging(200);
    const Vector3 end = sim.position(sim.particleCount() - 1);
    EXPECT_NEAR(end.x, kTop.x, 1e-3f);
    EXPECT_NEAR(end.y, kTop.y - 2.0f, 0.02f);
}

// Cuts across the hanging rope.
struct CutCase {
    const char* name;
    Vector3 a, b;
    int splits;
    int parts;
    float heldLength;  // rest length still hanging from the anchor
};

class Cutting : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cutting, SplitsWhereTheSegmentCrosses) {
    const CutCase& c = GetParam();
    RopeSimulation sim = Hanging();
    const std::vector<Vector3> before = sim.positions();

    EXPECT_EQ(sim.Cut(c.a, c.b, 0.05f), c.splits);
    EXPECT_EQ(int(sim.parts().size()), c.parts);
    // PartOf is negative once the anchor's particle belongs to no part, as after a cut right at
    // the anchor. That counts as nothing held.
    const int held = sim.PartOf(0);
    EXPECT_NEAR(held < 0 ? 0.0f : sim.PartLength(held), c.heldLength, 1e-4f);
    if (c.splits == 0) {
        EXPECT_EQ(sim.positions(), before) << "a miss changes nothing";
    }
    float total = 0;
    for (size_t p = 0; p < sim.parts().size(); ++p) total += sim.PartLength(int(p));
    EXPECT_NEAR(total, 2.0f, 1e-4f) << "a cut loses no rope";
}

// "Across" passes at y = 2.04, between the nodes at 2.1 and 2.0, and splits at 2.0, leaving 1.0 m
// held. At the anchor the one split frees the whole rope, so a single part remains; at the free
// end there is nothing to split off. The names become test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    RopeSimulation, Cutting,
    ::testing::Values(CutCase{"Across", {-1, 2.04f, 0}, {1, 2.04f, 0}, 1, 2, 1.0f},
                      CutCase{"ExactlyAtANode", {-1, 2.5f, 0}, {1, 2.5f, 0}, 1, 2, 0.5f},
                      CutCase{"AtTheAnchor", {-1, 3.0f, 0}, {1, 3.0f, 0}, 1, 1, 0.0f},
                      CutCase{"AtTheFreeEnd", {-1, 1.0f, 0}, {1, 1.0f, 0}, 0, 1, 2.0f},
                      CutCase{"MissesBeside", {0.5f, 2, -1}, {0.5f, 2, 1}, 0, 1, 2.0f},
                      CutCase{"MissesShort", {-1, 2, 0}, {-0.2f, 2, 0}, 0, 1, 2.0f},
                      CutCase{"NotANumber", {std::nanf(""), 2, 0}, {1, 2, 0}, 0, 1, 2.0f}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(RopeSimulation, CuttingTwiceInOnePlaceSplitsOnce) {
    RopeSimulation sim = Hanging();
    EXPECT_EQ(sim.Cut({-1, 2.02f, 0}, {1, 2.02f, 0}, 0.05f), 1);
    EXPECT_EQ(sim.Cut({-1, 2.02f, 0}, {1, 2.02f, 0}, 0.05f), 0) << "the two new ends are free ends";
    ASSERT_EQ(sim.parts().size(), 2u);
    // A second cut elsewhere splits the loose part again.
    EXPECT_EQ(sim.Cut({-1, 1.5f, 0}, {1, 1.5f, 0}, 0.05f), 1);
    // No step has run since the first cut, so the loose part still spans y = 2 to 1 and the cut at
    // 1.5 meets it alone.
    EXPECT_EQ(sim.parts().size(), 3u);
}

TEST(RopeSimulation, AfterACutTheHeldPartStaysAndTheLoosePartFalls) {
    RopeSimulation sim = Hanging(50);
    ASSERT_EQ(sim.Cut({-1, 2.0f, 0}, {1, 2.0f, 0}, 0.05f), 1);
    StepHanging(sim, 25);
    const RopeSimulation::Part held = sim.parts()[0], loose = sim.parts()[1];
    EXPECT_NEAR(sim.position(held.last).y, 2.0f, 0.02f) << "the held part still hangs at its length";
    // Free fall over 25 steps, 0.5 s, is 9.81 * 0.25 / 2 = 1.23 m, so 0.5 m leaves a wide margin.
    EXPECT_LT(sim.position(loose.first).y, 2.0f - 0.5f) << "half a second of falling";
    EXPECT_NEAR(PolylineLength(sim, loose), 1.0f, 0.02f) << "the falling part keeps its length";
}

TEST(RopeSimulation, ACutRopeBetweenTwoPinsHangsFromBoth) {
    SaggingRope s;
    s.Settle(100);
    // This segment runs along z at y = 2, while the middle of the rope can hang no lower than
    // about 2.34.
    ASSERT_EQ(s.sim.Cut({0, 2, -1}, {0, 2, 1}, 0.05f), 0) << "below the rope: a miss";
    ASSERT_EQ(s.sim.Cut({0, 4, 0}, {0, 1, 0}, 0.05f), 1);
    s.Settle(400);
    const auto& parts = s.sim.parts();
    ASSERT_EQ(parts.size(), 2u);
    // Each half hangs straight down from its own pin.
    EXPECT_NEAR(s.sim.position(parts[0].last).x, s.a.x, 0.05f);
    // The second half is pinned at its last particle, so its first one is the loose end.
    EXPECT_NEAR(s.sim.position(parts[1].first).x, s.b.x, 0.05f);
    EXPECT_NEAR(s.sim.position(parts[0].last).y, s.a.y - 1.0f, 0.03f);
}

}  // namespace
}  // namespace rope
