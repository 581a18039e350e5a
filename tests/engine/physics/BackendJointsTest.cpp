// Joints of the world: holding, following, breaking, releasing, limits.
#include <cmath>

#include "WorldFixture.h"
#include "engine/math/MathTestUtil.h"

namespace engine::physics::test {
namespace {

using mathtest::Near;

// Joint behaviour is checked from the outside: a test creates a joint between a body and either a
// second body or the world, steps the simulation, then looks at poses, at whether the joint id is
// alive and at what TakeReleasedJoints hands back. Fixed stores the address of g_JointTag in the
// descriptor's user field, and that pointer is how a test recognises a joint that ended by
// breaking or by losing a body. The cone-twist and hinge tests fill their own descriptors and keep
// the largest angle over many steps, because the final pose alone would not show how far a body
// swung.
int g_JointTag = 0;

// Leaving connected empty pins the body to the world, and the infinite default means no force is
// large enough to break the joint.
JointDesc Fixed(BodyId body, BodyId connected = {},
                float breakForce = std::numeric_limits<float>::infinity()) {
    JointDesc d;
    d.type = JointType::Fixed;
    d.body = body;
    d.connected = connected;
    d.breakForce = breakForce;
    d.user = &g_JointTag;
    return d;
}

TEST_F(WorldTest, AFixedJointHoldsAHangingBodyUntilDestroyed) {
    BodyId hanging = BoxBody({0, 5, 0}, {0.5f, 0.5f, 0.5f});
    JointId joint = world.CreateJoint(Fixed(hanging));
    ASSERT_TRUE(world.IsAlive(joint));
    Steps(120);
    EXPECT_TRUE(Near(world.GetBodyPose(hanging).position, Vector3{0, 5, 0}, 1e-2f));
    world.DestroyJoint(joint);
    EXPECT_FALSE(world.IsAlive(joint));
    Steps(30);
    EXPECT_LT(world.GetBodyPose(hanging).position.y, 4.0f);
    EXPECT_TRUE(world.TakeReleasedJoints().empty()) << "a destroyed joint is not reported as released";
}

TEST_F(WorldTest, AJointedBodyFollowsAKinematicBone) {
    BodyId bone = BoxBody({0, 5, 0}, {0.2f, 0.2f, 0.2f}, BodyType::Kinematic);
    BodyId limb = BoxBody({0, 4, 0}, {0.4f, 1, 0.4f});
    world.CreateJoint(Fixed(limb, bone));
    // The bone moves 0.02 per step, so 60 steps bring it to x = 1.2; the limb must arrive there
    // too, still 1 below it.
    for (int i = 1; i <= 60; ++i) {
        world.SetBodyPose(bone, {{i * 0.02f, 5, 0}, {}}, false);
        world.Step(kDt);
    }
    EXPECT_TRUE(Near(world.GetBodyPose(limb).position, Vector3{1.2f, 4, 0}, 5e-2f))
        << world.GetBodyPose(limb).position;
}

TEST_F(WorldTest, AJointBreaksUnderMoreThanItsBreakForce) {
    struct Case {
        float breakForce;
        bool breaks;
    };
    // A 1 kg body hanging under gravity pulls with about 9.81 N.
    for (const Case c : {Case{5.0f, true}, Case{50.0f, false}}) {
        // Each case gets its own world, so neither bodies nor release reports carry over from one
        // break force to the next.
        PhysicsWorld w;
        BodyDesc bd;
        bd.pose.position = {0, 5, 0};
        BodyId body = w.CreateBody(bd);
        ColliderDesc cd;
        cd.shape = BoxShape({0.5f, 0.5f, 0.5f});
        cd.body = body;
        cd.pose.position = {0, 5, 0};
        w.CreateCollider(cd);
        JointId joint = w.CreateJoint(Fixed(body, {}, c.breakForce));
        std::vector<void*> released;
        // The list is drained after every step and gathered, so the test need not know in which
        // step the joint breaks, and a second report would show up in the size check.
        for (int i = 0; i < 30; ++i) {
            w.Step(kDt);
            for (void* u : w.TakeReleasedJoints()) released.push_back(u);
        }
        EXPECT_EQ(w.IsAlive(joint), !c.breaks) << c.breakForce;
        if (c.breaks) {
            ASSERT_EQ(released.size(), 1u);
            EXPECT_EQ(released[0], &g_JointTag);
            EXPECT_LT(w.GetBodyPose(body).position.y, 4.8f);
        } else {
            EXPECT_TRUE(released.empty());
            EXPECT_NEAR(w.GetBodyPose(body).position.y, 5.0f, 1e-2f);
        }
    }
}

TEST_F(WorldTest, DestroyingABodyReleasesItsJoints) {
    BodyId anchor = BoxBody({0, 5, 0}, {0.2f, 0.2f, 0.2f}, BodyType::Kinematic);
    BodyId limb = BoxBody({0, 4, 0});
    JointId joint = world.CreateJoint(Fixed(limb, anchor));
    // Here the connected body goes, not the one that owns the joint. The joint must end and be
    // reported at once, with no step in between, unlike after DestroyJoint.
    world.DestroyBody(anchor);
    EXPECT_FALSE(world.IsAlive(joint));
    EXPECT_EQ(world.TakeReleasedJoints(), (std::vector<void*>{&g_JointTag}));
    Steps(30);
    EXPECT_LT(world.GetBodyPose(limb).position.y, 3.5f);
}

TEST_F(WorldTest, JointsRejectBadBodies) {
    BodyId a = BoxBody({0, 0, 0});
    // Refusal shows as an id that tests false. An empty connected id is legal and means the world,
    // but a destroyed one must not be taken for it.
    EXPECT_FALSE(world.CreateJoint(Fixed(a, a)));
    EXPECT_FALSE(world.CreateJoint(Fixed(BodyId{})));
    BodyId gone = BoxBody({2, 0, 0});
    world.DestroyBody(gone);
    EXPECT_FALSE(world.CreateJoint(Fixed(a, gone)));
}

// A limb hanging from a world pivot at its top, pushed sideways: how far does it swing?
float SwingAfterPush(const Vector3& push, float swing1, float swing2) {
    PhysicsWorld w;
    BodyDesc bd;
    bd.pose.position = {0, 4, 0};
    bd.angularDrag = 0;
    BodyId limb = w.CreateBody(bd);
    ColliderDesc cd;
    cd.shape = BoxShape({0.2f, 1, 0.2f});
    cd.body = limb;
    cd.pose.position = {0, 4, 0};
    w.CreateCollider(cd);
    JointDesc j;
    j.type = JointType::ConeTwist;
    j.body = limb;
    // The box is 1 high, so 0.5 above its centre is its top: the pivot sits at y = 4.5 in the
    // world.
    j.anchor = {0, 0.5f, 0};
    j.axis = Vector3::down;          // twist along the limb
    j.swingAxis = Vector3::forward;  // swing1 turns about forward (Z), swing2 about right (X)
    j.swing1 = swing1;
    j.swing2 = swing2;
    j.lowTwist = -5;
    j.highTwist = 5;
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void and this
    // one returns the angle.
    EXPECT_TRUE(w.CreateJoint(j));
    w.AddForce(limb, push, ForceMode::VelocityChange);
    float maxAngle = 0;
    for (int i = 0; i < 90; ++i) {
        w.Step(kDt);
        const Vector3 down = w.GetBodyPose(limb).rotation * Vector3::down;
        maxAngle = std::max(maxAngle, Vector3::Angle(Vector3::down, down));
    }
    return maxAngle;
}

TEST_F(WorldTest, ConeTwistLimitsEachSwingAxis) {
    // Pushing along X swings the limb about forward (swing1); along Z about right (swing2).
    EXPECT_LT(SwingAfterPush({3, 0, 0}, 10, 80), 16.0f);
    // Same push with the limits swapped: the wide axis must get past 30, which rules out a limb
    // that is merely stuck. The narrow cases allow 6 degrees of overshoot beyond their limit of
    // 10.
    EXPECT_GT(SwingAfterPush({3, 0, 0}, 80, 10), 30.0f);
    EXPECT_LT(SwingAfterPush({0, 0, 3}, 80, 10), 16.0f);
    EXPECT_GT(SwingAfterPush({0, 0, 3}, 10, 80), 30.0f);
}

TEST_F(WorldTest, HingeTurnsAboutItsAxisOnly) {
    world.SetGravity({0, 0, 0});
    BodyId door = BoxBody({0.5f, 0, 0}, {1, 2, 0.1f});
    JointDesc j;
    j.type = JointType::Hinge;
    j.body = door;
    // Half the door's width to the left of its centre at x = 0.5, which puts the hinge line
    // through the world origin.
    j.anchor = {-0.5f, 0, 0};
    j.axis = Vector3::up;
    j.useLimits = true;
    j.minAngle = -30;
    j.maxAngle = 30;
    ASSERT_TRUE(world.CreateJoint(j));
    world.AddForceAtPosition(door, {0, 0, 2}, {1, 0, 0}, ForceMode::Impulse);
    // The first impulse turns the door about the hinge; this upward one at the same edge tries to
    // tilt it, and the joint has to absorb that, as the check of the up vector in each step shows.
    world.AddForceAtPosition(door, {0, 2, 0}, {1, 0, 0}, ForceMode::Impulse);
    float maxAngle = 0;
    for (int i = 0; i < 120; ++i) {
        world.Step(kDt);
        const Quaternion q = world.GetBodyPose(door).rotation;
        maxAngle = std::max(maxAngle, Vector3::Angle(Vector3::right, q * Vector3::right));
        EXPECT_NEAR((q * Vector3::up).y, 1.0f, 1e-2f) << "the axis stays put";
    }
    // The lower bound proves that the door really turned; the upper one leaves 6 degrees of give
    // past the limit of 30.
    EXPECT_GT(maxAngle, 15.0f);
    EXPECT_LT(maxAngle, 36.0f);
}

}  // namespace
}  // namespace engine::physics::test
