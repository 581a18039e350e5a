// The world's bodies: handedness at the Bullet boundary, gravity and rest, kinematic switching,
// driven kinematic bodies, forces, explosions, freezing.
#include <algorithm>
#include <cmath>

#include "WorldFixture.h"
#include "engine/math/MathTestUtil.h"

namespace engine::physics::test {
namespace {

using mathtest::Near;

TEST_F(WorldTest, RayAlongForwardHitsABoxPlacedForward) {
    ColliderId box = Static(BoxShape({1, 1, 1}), {0, 0, 5});
    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::forward, 100, {}, &hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Near(hit.point, Vector3{0, 0, 4.5f}, 1e-3f));
    EXPECT_TRUE(Near(hit.normal, Vector3::back, 1e-3f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::back, 100, {}, &hit));
}

TEST_F(WorldTest, RotationsMeanTheSameOnBothSides) {
    // A rod 4 long on its local forward axis, turned by the engine's AngleAxis(90, up): the
    // engine says its forward now points right, so a ray along -X from the right finds it.
    const Quaternion turn = Quaternion::AngleAxis(90, Vector3::up);
    ASSERT_TRUE(Near(turn * Vector3::forward, Vector3::right, 1e-5f));
    Static(BoxShape({0.2f, 0.2f, 4}), {0, 0, 0}, 0, false, turn);
    RayHit hit;
    ASSERT_TRUE(world.Raycast({10, 0, 0}, Vector3::left, 100, {}, &hit));
    EXPECT_NEAR(hit.distance, 8.0f, 5e-3f);
    EXPECT_FALSE(world.Raycast({10, 0, 1.5f}, Vector3::left, 100, {}, &hit))
        << "the rod no longer lies along Z";
}

TEST_F(WorldTest, SpinIntegratesLikeTheEngineQuaternions) {
    world.SetGravity({0, 0, 0});
    BodyId b = BoxBody({0, 0, 0});
    world.SetAngularVelocity(b, {0, 1.0f, 0});  // rad/s about up
    Steps(60);                                  // about one second (angular drag slows it a bit)
    const Quaternion q = world.GetBodyPose(b).rotation;
    const Vector3 forward = q * Vector3::forward;
    // Turning positively about up swings forward towards right in the engine's convention.
    EXPECT_GT(forward.x, 0.7f);
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_TRUE(Near(axis, Vector3::up, 1e-3f));
    EXPECT_NEAR(angle, Vector3::Angle(Vector3::forward, forward), 1e-2f);
}

TEST_F(WorldTest, ForceOffCentreTurnsAsTheCrossProductSays) {
    world.SetGravity({0, 0, 0});
    BodyId b = BoxBody({0, 0, 0});
    // Pushing forward at the right edge: torque = Cross(right, forward) = down.
    world.AddForceAtPosition(b, Vector3::forward, {0.5f, 0, 0}, ForceMode::Impulse);
    const Vector3 w = world.GetAngularVelocity(b);
    const Vector3 expected = Vector3::Cross(Vector3::right, Vector3::forward);
    EXPECT_GT(Vector3::Dot(w.normalized(), expected.normalized()), 0.99f);
    EXPECT_GT(world.GetVelocity(b).z, 0.0f);
}

TEST_F(WorldTest, ABodyFallsAndComesToRestOnAStaticBox) {
    Ground();
    BodyId b = BoxBody({0, 3, 0});
    Steps(30);
    EXPECT_LT(world.GetBodyPose(b).position.y, 3.0f);
    EXPECT_LT(world.GetVelocity(b).y, -1.0f);
    Steps(300);
    EXPECT_NEAR(world.GetBodyPose(b).position.y, 0.5f, 0.02f);
    EXPECT_LT(world.GetVelocity(b).magnitude(), 0.05f);
    EXPECT_TRUE(world.IsSleeping(b));
    EXPECT_TRUE(world.movedBodies().empty()) << "a sleeping body is not written back";
}

TEST_F(WorldTest, ShapesComeToRestOnStaticBoxesAndFallOffTheirEdges) {
    // Ground 20 x 20 with its top at y = 0 (turned about y in one case), a wall along x = 2 in
    // another; the movers start above the ground. Hulls keep a thin margin outside their points.
    const std::vector<Vector3> cube = CubePoints({}, 0.25f);
    const ShapeDesc hull = HullShape(cube), capsule = CapsuleShape(0.2f, 1, 0);
    const float fell = -100;
    struct Case {
        const char* name;
        ShapeDesc shape;
        Vector3 start, push;
        Quaternion groundTurn;
        bool wall;
        Vector3 rest;  // y = fell: dropped off the ground
        float restEps;
    };
    const Case cases[] = {
        {"a hull in the middle", hull, {0, 1, 0}, {}, {}, false, {0, 0.26f, 0}, 0.02f},
        {"a hull on a turned ground",
         hull,
         {3, 1, 2},
         {},
         Quaternion::Euler(0, 30, 0),
         false,
         {3, 0.26f, 2},
         0.02f},
        {"a hull near the edge", hull, {9.7f, 1, 0}, {}, {}, false, {9.7f, 0.26f, 0}, 0.02f},
        {"a hull mostly on, over the edge", hull, {9.85f, 1, 0}, {}, {}, false, {9.85f, 0.26f, 0}, 0.02f},
        {"a hull mostly off the edge", hull, {10.2f, 1, 0}, {}, {}, false, {0, fell, 0}, 0},
        {"a capsule lying", capsule, {0, 1, 0}, {}, {}, false, {0, 0.2f, 0}, 0.05f},
        {"a hull pushed against a wall", hull, {0, 0.3f, 0}, {4, 0, 0}, {}, true, {1.24f, 0.26f, 0}, 0.03f},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        ColliderDesc ground;
        ground.shape = BoxShape({20, 1, 20});
        ground.pose = {c.groundTurn * Vector3{0, -0.5f, 0}, c.groundTurn};
        w.CreateCollider(ground);
        if (c.wall) {
            ColliderDesc wall;
            wall.shape = BoxShape({1, 4, 4});
            wall.pose.position = {2, 2, 0};
            w.CreateCollider(wall);
        }
        const BodyId b = BodyWithShape(w, c.shape, {c.start, {}});
        w.SetVelocity(b, c.push);
        for (int i = 0; i < 240; ++i) w.Step(kDt);
        const Vector3 at = w.GetBodyPose(b).position;
        if (c.rest.y == fell) {
            EXPECT_LT(at.y, -1.0f) << c.name << ": " << at;
        } else {
            EXPECT_TRUE(Near(at, c.rest, c.restEps)) << c.name << ": " << at;
            EXPECT_LT(w.GetVelocity(b).magnitude(), 0.05f) << c.name;
        }
    }
}

TEST_F(WorldTest, MovedBodiesReportTheTransformPoseNotTheCentreOfMass) {
    world.SetGravity({0, 0, 0});
    BodyId b = Body({1, 2, 3});
    Attach(b, BoxShape({1, 1, 1}), {1, 4, 3});  // a child two units above the body's origin
    EXPECT_TRUE(Near(world.GetCenterOfMass(b), Vector3{0, 2, 0}, 1e-4f));
    EXPECT_TRUE(Near(world.GetWorldCenterOfMass(b), Vector3{1, 4, 3}, 1e-4f));
    world.SetVelocity(b, {1, 0, 0});
    world.Step(0.5f);
    ASSERT_EQ(world.movedBodies().size(), 1u);
    EXPECT_TRUE(Near(world.movedBodies()[0].pose.position, Vector3{1.5f, 2, 3}, 1e-3f));
}

TEST_F(WorldTest, SwitchingKinematicKeepsThePoseAndStopsTheBody) {
    Ground();
    BodyId b = BoxBody({0, 5, 0});
    Steps(20);
    const Pose before = world.GetBodyPose(b);
    ASSERT_LT(world.GetVelocity(b).y, -1.0f);

    world.SetBodyType(b, BodyType::Kinematic);
    EXPECT_TRUE(Near(world.GetBodyPose(b).position, before.position, 1e-5f));
    EXPECT_TRUE(Near(world.GetVelocity(b), Vector3{}, 1e-6f));
    Steps(30);
    EXPECT_TRUE(Near(world.GetBodyPose(b).position, before.position, 1e-5f))
        << "kinematic bodies ignore gravity";
    world.SetVelocity(b, {5, 0, 0});  // ignored while kinematic
    world.AddForce(b, {0, 100, 0}, ForceMode::Impulse);
    Steps(5);
    EXPECT_TRUE(Near(world.GetBodyPose(b).position, before.position, 1e-5f));

    world.SetBodyType(b, BodyType::Dynamic);
    EXPECT_TRUE(Near(world.GetBodyPose(b).position, before.position, 1e-5f));
    EXPECT_TRUE(Near(world.GetVelocity(b), Vector3{}, 1e-6f)) << "a body let go starts at rest";
    Steps(10);
    EXPECT_LT(world.GetBodyPose(b).position.y, before.position.y) << "and falls again";
}

TEST_F(WorldTest, DrivenKinematicBodyPushesButATeleportDoesNot) {
    Ground();
    BodyId pusher = BoxBody({-2, 0.5f, 0}, {1, 1, 1}, BodyType::Kinematic);
    BodyId box = BoxBody({0, 0.5f, 0});
    Steps(30);
    // Driven: moves with velocity and shoves the box along.
    for (int i = 1; i <= 60; ++i) {
        world.SetBodyPose(pusher, {{-2 + i * 0.03f, 0.5f, 0}, {}}, false);
        world.Step(kDt);
        if (i == 1) {
            EXPECT_NEAR(world.GetVelocity(pusher).x, 0.03f / kDt, 1e-2f);
        }
    }
    EXPECT_TRUE(Near(world.GetBodyPose(pusher).position, Vector3{-0.2f, 0.5f, 0}, 1e-4f));
    EXPECT_GT(world.GetBodyPose(box).position.x, 0.5f);

    // Teleported: arrives with no velocity.
    world.SetBodyPose(pusher, {{-5, 0.5f, 0}, {}}, true);
    world.Step(kDt);
    EXPECT_TRUE(Near(world.GetVelocity(pusher), Vector3{}, 1e-4f));
    EXPECT_TRUE(Near(world.GetBodyPose(pusher).position, Vector3{-5, 0.5f, 0}, 1e-5f));
}

TEST_F(WorldTest, ForceModes) {
    world.SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;  // after one step of 1/60 s with a push of 6 along X
    };
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f, 3.0f},
        {ForceMode::VelocityChange, 2.0f, 6.0f},
        {ForceMode::Force, 2.0f, 6.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 2.0f, 6.0f * kDt},
    };
    for (const Case& c : cases) {
        BodyId b = Body({0, 0, 0}, BodyType::Dynamic, c.mass);
        ColliderId box = Attach(b, BoxShape({1, 1, 1}), {0, 0, 0});
        world.SetDrag(b, 0, 0);
        world.AddForce(b, {6, 0, 0}, c.mode);
        world.Step(kDt);
        EXPECT_NEAR(world.GetVelocity(b).x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        world.DestroyCollider(box);
        world.DestroyBody(b);
    }
}

TEST_F(WorldTest, DragSlowsPerStepAsDocumented) {
    world.SetGravity({0, 0, 0});
    BodyId b = BoxBody({0, 0, 0});
    world.SetDrag(b, 2.0f, 0);
    world.SetVelocity(b, {10, 0, 0});
    world.Step(0.02f);
    EXPECT_NEAR(world.GetVelocity(b).x, 10.0f / (1.0f + 2.0f * 0.02f), 1e-3f);
}

TEST_F(WorldTest, FrozenAxesDoNotMove) {
    BodyId b = BoxBody({0, 2, 0});
    world.SetFactors(b, {1, 0, 1}, {0, 0, 0});
    world.SetVelocity(b, {1, 3, 0});
    world.AddTorque(b, {0, 10, 0}, ForceMode::Impulse);
    Steps(30);
    const Pose p = world.GetBodyPose(b);
    EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
    EXPECT_GT(p.position.x, 0.4f);
    EXPECT_TRUE(Near(p.rotation, Quaternion::identity, 1e-5f));
}

TEST_F(WorldTest, ExplosionPushesNearerBodiesHarder) {
    world.SetGravity({0, 0, 0});
    BodyId nearBody = BoxBody({2, 0, 0});
    BodyId farBody = BoxBody({-5, 0, 0});
    BodyId outside = BoxBody({0, 0, 12});
    for (BodyId b : {nearBody, farBody, outside})
        world.AddExplosionForce(b, 10, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    const Vector3 vn = world.GetVelocity(nearBody), vf = world.GetVelocity(farBody);
    EXPECT_GT(vn.x, 0.0f);
    EXPECT_LT(vf.x, 0.0f) << "pushed away from the centre";
    EXPECT_GT(vn.magnitude(), vf.magnitude());
    // Fall-off is measured to the nearest collider point: 1.5 and 4.5 of 10.
    EXPECT_NEAR(vn.magnitude(), 10 * (1 - 1.5f / 10), 1e-3f);
    EXPECT_NEAR(vf.magnitude(), 10 * (1 - 4.5f / 10), 1e-3f);
    EXPECT_TRUE(Near(world.GetVelocity(outside), Vector3{}, 1e-6f));

    BodyId lifted = BoxBody({3, 0, 0});
    world.AddExplosionForce(lifted, 10, {0, 0, 0}, 0, 3, ForceMode::VelocityChange);
    const Vector3 vl = world.GetVelocity(lifted);
    EXPECT_NEAR(vl.magnitude(), 10.0f, 1e-3f) << "radius 0: no fall-off";
    EXPECT_GT(vl.y, 0.0f) << "the upwards modifier lifts";
}

TEST_F(WorldTest, SleepingBodiesWakeWhenPushed) {
    Ground();
    BodyId b = BoxBody({0, 0.5f, 0});
    world.Sleep(b);
    EXPECT_TRUE(world.IsSleeping(b));
    world.AddForce(b, {0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(world.IsSleeping(b));
    Steps(5);
    EXPECT_GT(world.GetBodyPose(b).position.y, 0.6f);
}

TEST_F(WorldTest, TeleportingADynamicBodyKeepsItsVelocity) {
    world.SetGravity({0, 0, 0});
    BodyId b = BoxBody({0, 0, 0});
    world.SetVelocity(b, {0, 0, 2});
    world.SetBodyPose(b, {{10, 0, 0}, {}}, true);
    world.Step(0.5f);
    EXPECT_TRUE(Near(world.GetBodyPose(b).position, Vector3{10, 0, 1}, 1e-3f));
}

TEST_F(WorldTest, GravityCanBeSwitchedOffPerBody) {
    BodyId floating = BoxBody({0, 5, 0});
    world.SetUseGravity(floating, false);
    BodyId falling = BoxBody({5, 5, 0});
    Steps(30);
    EXPECT_NEAR(world.GetBodyPose(floating).position.y, 5.0f, 1e-4f);
    EXPECT_LT(world.GetBodyPose(falling).position.y, 4.0f);
}

// A wide ground and rows of unit boxes, 30 to a row, for the tests of many objects in a world
// of their own.
ColliderId WideGround(PhysicsWorld& w) {
    ColliderDesc ground;
    ground.shape = BoxShape({200, 1, 200});
    ground.pose.position = {0, -0.5f, 0};
    return w.CreateCollider(ground);
}

Vector3 RestingSpot(int i) {
    return {float(i % 30) * 1.5f - 22, 0.5f, float(i / 30) * 1.5f - 22};
}

BodyId BoxBodyIn(PhysicsWorld& w, Vector3 position, ColliderId* box) {
    BodyDesc b;
    b.pose.position = position;
    const BodyId body = w.CreateBody(b);
    ColliderDesc c;
    c.shape = BoxShape({1, 1, 1});
    c.body = body;
    c.pose = b.pose;
    *box = w.CreateCollider(c);
    return body;
}

// Objects join Bullet's broadphase in batches, just before the next step or query: whatever
// happens to them before that (a move, a layer change, their removal) must hold once they are
// in, for a batch filed one by one and for one filed as a whole.
TEST_F(WorldTest, ObjectsMadeInOneGoAreFiledAsTheyAreAtTheNextStep) {
    constexpr int kApart = 1;  // a layer that passes through the ground
    auto apart = [](int i) { return i % 3 == 1; };
    for (int count : {1, 2, 63, 64, 65, 700}) {
        SCOPED_TRACE(count);
        PhysicsWorld w;
        w.SetLayersCollide(0, kApart, false);
        WideGround(w);
        std::vector<BodyId> bodies;
        std::vector<ColliderId> boxes;
        for (int i = 0; i < count; ++i) {
            ColliderId box;
            bodies.push_back(BoxBodyIn(w, RestingSpot(i) + Vector3{0, 50, 0}, &box));
            boxes.push_back(box);
            // Down onto the ground before anything was filed.
            w.SetBodyPose(bodies.back(), {RestingSpot(i), {}});
            if (apart(i)) w.SetColliderLayer(boxes.back(), kApart);
        }
        // One more that goes before it is ever filed.
        const BodyId gone = w.CreateBody({});
        w.DestroyCollider(w.CreateCollider([&] {
            ColliderDesc c;
            c.body = gone;
            return c;
        }()));
        w.DestroyBody(gone);

        RayHit hit;
        ASSERT_TRUE(w.Raycast({-22, 5, -22}, {0, -1, 0}, 10, {}, &hit)) << "a query files the objects first";
        EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
        w.Step(kDt);
        int onGround = 0;
        for (int i = 0; i < count; ++i) {
            const float y = w.GetBodyPose(bodies[size_t(i)]).position.y;
            if (apart(i)) {
                EXPECT_LT(y, 0.5f) << i << " falls through";
            } else {
                EXPECT_NEAR(y, 0.5f, 0.01f) << i << " rests";
                ++onGround;
            }
        }
        EXPECT_EQ(w.pairCount(), size_t(onGround))
            << "each box on the ground's layer meets it, and only those";
        EXPECT_EQ(w.objectCount(), size_t(1 + count));
        EXPECT_EQ(w.proxyCount(), w.objectCount()) << "one entry each, whatever happened before filing";
    }
}

// A change of the layer matrix puts every collider in again, filed or not: one still waiting for
// its entry then waits twice over, and must still get one entry, alone or in a batch.
TEST_F(WorldTest, CollidersPutInAgainBeforeTheyWereFiledGetOneEntryEach) {
    for (int count : {10, 100}) {
        SCOPED_TRACE(count);
        PhysicsWorld w;
        for (int i = 0; i < count; ++i) {
            ColliderDesc c;
            c.shape = BoxShape({1, 1, 1});
            c.pose.position = RestingSpot(i);
            w.CreateCollider(c);
        }
        w.SetLayersCollide(0, 1, false);
        EXPECT_EQ(w.objectCount(), size_t(count));
        EXPECT_EQ(w.proxyCount(), size_t(count));
    }
}

// A batch filed as a whole finds the same pairs as objects filed one at a time: among its own
// objects, and with those filed before, still moving or already at rest.
TEST_F(WorldTest, ABatchFindsItsPairsWithItselfAndWithWhatWasThere) {
    constexpr int kSpots = 100;
    struct Case {
        const char* name;
        int stepsBefore;  // 1: the old boxes still move; 300: they sleep
        bool oneByOne;
    };
    for (const Case& c :
         {Case{"among moving, in one go", 1, false}, Case{"among moving, one by one", 1, true},
          Case{"among resting, in one go", 300, false}, Case{"among resting, one by one", 300, true}}) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        WideGround(w);
        ColliderId box;
        std::vector<BodyId> old;
        for (int i = 0; i < kSpots; ++i) old.push_back(BoxBodyIn(w, RestingSpot(i), &box));
        for (int i = 0; i < c.stepsBefore; ++i) w.Step(kDt);
        ASSERT_EQ(w.IsSleeping(old.front()), c.stepsBefore > 1);
        // On each old box a new one, sunk into it a little, and one more sunk into that.
        for (int i = 0; i < kSpots; ++i)
            for (float up : {0.95f, 1.9f}) {
                BoxBodyIn(w, RestingSpot(i) + Vector3{0, up, 0}, &box);
                if (c.oneByOne) (void)w.pairCount();  // files what is new
            }
        EXPECT_EQ(w.pairCount(), size_t(3 * kSpots)) << "old on the ground, new on old, new on new";
        EXPECT_EQ(w.proxyCount(), w.objectCount());
        w.Step(kDt);
        EXPECT_EQ(w.pairCount(), size_t(3 * kSpots));
    }
}

// Every pair is indexed under both its objects, and its place there moves when another pair of
// the same object goes: whatever order objects leave in, exactly their pairs go with them, and
// the ground they stood on still knows the rest. More pairs than Bullet's own pools hold, made
// twice, so that cells handed back are used again.
TEST_F(WorldTest, ObjectsLeavingInAnyOrderTakeExactlyTheirPairs) {
    constexpr int kBoxes = 600;
    enum Order { Forward, Backward, Scrambled };
    for (Order order : {Forward, Backward, Scrambled}) {
        SCOPED_TRACE(order);
        PhysicsWorld w;
        for (int round = 0; round < 2; ++round) {
            const ColliderId ground = WideGround(w);
            std::vector<BodyId> bodies;
            std::vector<ColliderId> boxes;
            for (int i = 0; i < kBoxes; ++i) {
                ColliderId box;
                bodies.push_back(BoxBodyIn(w, RestingSpot(i), &box));
                boxes.push_back(box);
            }
            w.Step(kDt);
            ASSERT_EQ(w.pairCount(), size_t(kBoxes));
            std::vector<size_t> leave(kBoxes);
            for (size_t i = 0; i < leave.size(); ++i) leave[i] = i;
            if (order == Backward) std::reverse(leave.begin(), leave.end());
            if (order == Scrambled)
                for (size_t i = 0; i < leave.size(); ++i)
                    std::swap(leave[i], leave[(i * 7919 + 13) % leave.size()]);
            const std::vector<size_t> gone(leave.begin(), leave.begin() + kBoxes / 2);
            const std::vector<size_t> kept(leave.begin() + kBoxes / 2, leave.end());
            // As a whole object goes: its collider, then its body.
            for (size_t i : gone) {
                w.DestroyCollider(boxes[i]);
                w.DestroyBody(bodies[i]);
            }
            EXPECT_EQ(w.pairCount(), kept.size());
            for (int i = 0; i < 30; ++i) w.Step(kDt);
            EXPECT_EQ(w.pairCount(), kept.size());
            for (size_t i : kept) EXPECT_NEAR(w.GetBodyPose(bodies[i]).position.y, 0.5f, 0.01f);
            // The ground goes with all the pairs it is still in.
            w.DestroyCollider(ground);
            EXPECT_EQ(w.pairCount(), 0u);
            w.Step(kDt);
            for (size_t i : kept) EXPECT_LT(w.GetBodyPose(bodies[i]).position.y, 0.5f);
            for (size_t i : kept) {
                w.DestroyCollider(boxes[i]);
                w.DestroyBody(bodies[i]);
            }
            EXPECT_EQ(w.objectCount(), 0u);
            EXPECT_EQ(w.proxyCount(), 0u);
        }
    }
}

}  // namespace
}  // namespace engine::physics::test
