// Coming to rest and waking up: piles of boxes and cut-like wedges fall asleep once they lie
// still, a body at rest sleeps even while another moves close by without touching it, and a
// sleeping pile wakes when something hits it or when what it lies on goes away. A kinematic
// body that stands still sleeps too, and its triggers still see what comes to them.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.h"

namespace engine::physics::test {
namespace {

// The corners of half a cube of side `side` cut along a diagonal plane: the wedge a blade
// leaves. `flip` gives the other half.
std::vector<Vector3> WedgePoints(float side, bool flip) {
    const float h = side * 0.5f;
    std::vector<Vector3> points;
    for (float x : {-h, h})
        for (float y : {-h, h})
            for (float z : {-h, h})
                if ((flip ? -1.0f : 1.0f) * (x + y) <= 0.0f || x == -y) points.push_back({x, y, z});
    return points;
}

class RestTest : public WorldTest {
public:
    // The case tables build through these.
    using WorldTest::BoxBody;
    using WorldTest::Static;
    using WorldTest::Steps;
    using WorldTest::world;

    BodyId ShapeBody(const ShapeDesc& shape, Vector3 position, float mass = 1.0f) {
        BodyId b = Body(position, BodyType::Dynamic, mass);
        Attach(b, shape, position);
        return b;
    }

    BodyId WedgeBody(float side, bool flip, Vector3 position, float mass) {
        const std::vector<Vector3> points = WedgePoints(side, flip);
        ShapeDesc s;
        s.type = ShapeType::ConvexHull;
        s.vertices = points;
        return ShapeBody(s, position, mass);
    }

    // Steps until every body sleeps; the simulated seconds that took, or -1 after `limit`.
    float SecondsUntilAllSleep(const std::vector<BodyId>& bodies, float limit) {
        for (int step = 0; step * kDt < limit; ++step) {
            bool all = true;
            for (BodyId b : bodies) all = all && world.IsSleeping(b);
            if (all) return step * kDt;
            world.Step(kDt);
        }
        return -1;
    }
};

struct PileCase {
    const char* name;
    std::function<std::vector<BodyId>(RestTest&)> build;
};

class PileRest : public RestTest, public ::testing::WithParamInterface<PileCase> {};

TEST_P(PileRest, FallsAsleepOnceItLiesStill) {
    Ground();
    const std::vector<BodyId> pile = GetParam().build(*this);
    // Settling takes a second or two, then two still seconds send a body to sleep.
    EXPECT_GE(SecondsUntilAllSleep(pile, 8.0f), 0.0f) << "the pile never fell asleep";
    for (BodyId b : pile) EXPECT_GT(world.GetBodyPose(b).position.y, 0.0f) << "nothing sank";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PileRest,
    ::testing::Values(
        PileCase{"StackOfThreeBoxes",
                 [](RestTest& t) {
                     return std::vector<BodyId>{t.BoxBody({0, 0.5f, 0}), t.BoxBody({0.1f, 1.52f, 0}),
                                                t.BoxBody({-0.1f, 2.54f, 0.05f})};
                 }},
        PileCase{"TheWedgesOfACutCubeOneOnTheOther",
                 [](RestTest& t) {
                     return std::vector<BodyId>{t.WedgeBody(0.8f, false, {0, 0.45f, 0}, 0.5f),
                                                t.WedgeBody(0.8f, true, {0.05f, 0.9f, 0}, 0.5f)};
                 }},
        PileCase{"ALightSliverUnderAHeavyBox",
                 [](RestTest& t) {
                     return std::vector<BodyId>{
                         t.ShapeBody(BoxShape({0.6f, 0.05f, 0.6f}), {0, 0.025f, 0}, 0.1f),
                         t.BoxBody({0.2f, 0.6f, 0})};
                 }},
        PileCase{"WedgesOfSeveralCutsDroppedInAHeap",
                 [](RestTest& t) {
                     std::vector<BodyId> out;
                     for (int i = 0; i < 4; ++i)
                         out.push_back(t.WedgeBody(
                             0.5f, i % 2 == 1,
                             {0.3f * float(i % 3) - 0.3f, 0.3f + 0.45f * float(i), 0.1f * float(i % 2)},
                             0.05f + 0.2f * float(i % 3)));
                     return out;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The solver stops early once its corrections are tiny; a tall stack shows any error left over
// as a lean or a sag that grows step by step.
TEST_F(RestTest, ATallStackStandsStraightUntilItSleeps) {
    Ground();
    constexpr int kBoxes = 8;
    std::vector<BodyId> stack;
    for (int i = 0; i < kBoxes; ++i)
        stack.push_back(BoxBody({0, 0.25f + 0.5f * float(i), 0}, {0.5f, 0.5f, 0.5f}));
    EXPECT_GE(SecondsUntilAllSleep(stack, 8.0f), 0.0f) << "the stack never came to rest";
    for (int i = 0; i < kBoxes; ++i) {
        const Vector3 p = world.GetBodyPose(stack[size_t(i)]).position;
        const float height = 0.25f + 0.5f * float(i);
        // Within a centimetre and a percent of upright.
        EXPECT_LT(std::hypot(p.x, p.z), 0.01f + 0.01f * height) << "box " << i << " leant";
        EXPECT_GT(p.y, height - 0.03f) << "box " << i << " sank";
    }
}

TEST_F(RestTest, ABodyAtRestSleepsWhileAnotherMovesBesideItWithoutTouching) {
    Ground();
    BodyId resting = BoxBody({0, 0.5f, 0});
    // A ball spinning in the air off the box's corner: the bounds overlap, the shapes do not.
    BodyId spinning = ShapeBody(SphereShape(0.3f), {0.8f, 0.5f, 0.8f});
    world.SetUseGravity(spinning, false);
    world.SetDrag(spinning, 0, 0);
    world.SetMaxAngularVelocity(spinning, 10);
    world.SetAngularVelocity(spinning, {0, 3, 0});
    EXPECT_GE(SecondsUntilAllSleep({resting}, 5.0f), 0.0f);
    EXPECT_FALSE(world.IsSleeping(spinning));
}

struct WakeCase {
    const char* name;
    // Disturbs the sleeping pile; returns the body expected to wake.
    std::function<BodyId(RestTest&)> disturb;
    bool falls;  // the watched body ends lower than it slept
};

class SleepingPile : public RestTest, public ::testing::WithParamInterface<WakeCase> {
public:
    // Two boxes, one on the other.
    ColliderId ground, bottomBox;
    BodyId bottom, top;
};

TEST_P(SleepingPile, WakesWhenDisturbed) {
    ground = Ground();
    bottom = BoxBody({0, 0.5f, 0}, {1, 1, 1}, BodyType::Dynamic, false, 0, &bottomBox);
    top = BoxBody({0, 1.5f, 0});
    ASSERT_GE(SecondsUntilAllSleep({bottom, top}, 6.0f), 0.0f);
    const BodyId watched = GetParam().disturb(*this);
    const float sleptAt = world.GetBodyPose(watched).position.y;
    bool woke = false;
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
        woke = woke || !world.IsSleeping(watched);
    }
    EXPECT_TRUE(woke) << "the pile stayed asleep";
    if (GetParam().falls) {
        EXPECT_LT(world.GetBodyPose(watched).position.y, sleptAt - 0.05f) << "it stopped in the air";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SleepingPile,
    ::testing::Values(
        WakeCase{"ABoxDroppedOnTop",
                 [](RestTest& t) {
                     auto& p = static_cast<SleepingPile&>(t);
                     p.ShapeBody(BoxShape({0.6f, 0.6f, 0.6f}), {0.3f, 3.5f, 0}, 3.0f);
                     return p.top;
                 },
                 false},
        WakeCase{"TheBoxBeneathDestroyed",
                 [](RestTest& t) {
                     auto& p = static_cast<SleepingPile&>(t);
                     p.world.DestroyCollider(p.bottomBox);
                     p.world.DestroyBody(p.bottom);
                     return p.top;
                 },
                 true},
        WakeCase{"TheGroundTakenAway",
                 [](RestTest& t) {
                     auto& p = static_cast<SleepingPile&>(t);
                     p.world.DestroyCollider(p.ground);
                     return p.bottom;
                 },
                 true},
        WakeCase{"ASolidBladeDrivenThroughTheSide",
                 [](RestTest& t) {
                     auto& p = static_cast<SleepingPile&>(t);
                     BodyId blade = p.BoxBody({-2, 0.5f, 0}, {1.5f, 0.1f, 0.4f}, BodyType::Kinematic);
                     for (int i = 1; i <= 30; ++i) {
                         p.world.SetBodyPose(blade, {{-2 + 0.1f * float(i), 0.5f, 0}, {}}, false);
                         p.world.Step(kDt);
                     }
                     return p.bottom;
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestTest, AKinematicBodyStandingStillSleepsAndWakesWhenMoved) {
    ColliderId trigger;
    BodyId carrier = BoxBody({0, 1, 0}, {1, 1, 1}, BodyType::Kinematic, true, 0, &trigger);
    Steps(30);
    EXPECT_FALSE(world.IsSleeping(carrier)) << "too soon";
    EXPECT_GE(SecondsUntilAllSleep({carrier}, 3.0f), 0.0f);
    world.SetBodyPose(carrier, {{0.1f, 1, 0}, {}}, false);
    EXPECT_FALSE(world.IsSleeping(carrier));
    world.Step(kDt);
    EXPECT_NEAR(world.GetBodyPose(carrier).position.x, 0.1f, 1e-4f);
    // Moved every step, it never sleeps.
    for (int i = 0; i < 200; ++i) {
        world.SetBodyPose(carrier, {{0.1f + 0.001f * float(i), 1, 0}, {}}, false);
        world.Step(kDt);
        ASSERT_FALSE(world.IsSleeping(carrier)) << "step " << i;
    }
}

struct IdleTriggerCase {
    const char* name;
    // Sets the scene up around a sleeping kinematic trigger carrier at the origin, then acts;
    // the trigger must report `phase` within a second.
    std::function<void(RestTest&, BodyId carrier)> act;
    const char* phase;
};

class IdleTrigger : public RestTest, public ::testing::WithParamInterface<IdleTriggerCase> {};

TEST_P(IdleTrigger, StillSeesWhatComesToIt) {
    Ground();
    ColliderId trigger;
    const BodyId carrier = BoxBody({0, 1, 0}, {1, 1, 1}, BodyType::Kinematic, true, 0, &trigger);
    GetParam().act(*this, carrier);
    bool seen = false;
    for (int i = 0; i < 60 && !seen; ++i) {
        world.Step(kDt);
        for (const std::string& e : EventsOf(trigger)) seen = seen || e == GetParam().phase;
    }
    EXPECT_TRUE(seen) << GetParam().phase;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdleTrigger,
    ::testing::Values(IdleTriggerCase{"ABodyFallingIntoIt",
                                      [](RestTest& t, BodyId carrier) {
                                          ASSERT_GE(t.SecondsUntilAllSleep({carrier}, 3.0f), 0.0f);
                                          t.BoxBody({0, 3, 0}, {0.4f, 0.4f, 0.4f});
                                      },
                                      "TEnter"},
                      IdleTriggerCase{"MovedOntoASleepingBody",
                                      [](RestTest& t, BodyId carrier) {
                                          const BodyId box = t.BoxBody({3, 0.5f, 0});
                                          ASSERT_GE(t.SecondsUntilAllSleep({carrier, box}, 4.0f), 0.0f);
                                          t.world.SetBodyPose(carrier, {{3, 1, 0}, {}}, false);
                                      },
                                      "TEnter"},
                      IdleTriggerCase{"RestingInAStaticCollider",
                                      [](RestTest& t, BodyId carrier) {
                                          t.Static(BoxShape({1, 1, 1}), {0.5f, 1, 0});
                                          t.Steps(2);
                                          ASSERT_GE(t.SecondsUntilAllSleep({carrier}, 3.0f), 0.0f);
                                      },
                                      "TStay"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::physics::test
