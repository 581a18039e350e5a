// Pair rules and the Enter / Stay / Exit diff of the world.
#include <algorithm>
#include <cmath>

#include "WorldFixture.h"
#include "engine/math/MathTestUtil.h"

namespace engine::physics::test {
namespace {

using mathtest::Near;
using Events = std::vector<std::string>;

// A trigger pair needs a body on at least one side, and a kinematic one is enough even against a
// static collider. Two colliders without bodies stay silent although one is moved right through
// the other.
TEST_F(WorldTest, TriggerPairsNeedARigidBodyOnOneSide) {
    struct Case {
        const char* name;
        bool moverTrigger;
        bool moverHasBody;
        bool standingTrigger;
        bool expectEvents;
    };
    const Case cases[] = {
        {"kinematic trigger through a static solid", true, true, false, true},
        {"kinematic solid through a static trigger", false, true, true, true},
        {"kinematic trigger through a static trigger", true, true, true, true},
        {"static trigger moved through a static solid", true, false, false, false},
        {"static solid moved through a static trigger", false, false, true, false},
    };
    for (const Case& c : cases) {
        // A fresh world for each row keeps colliders and pairs of earlier rows out of the result;
        // the fixture's own world is not used here.
        PhysicsWorld w;
        ColliderDesc standing;
        standing.shape = BoxShape({1, 1, 1});
        standing.isTrigger = c.standingTrigger;
        const ColliderId target = w.CreateCollider(standing);

        ColliderDesc moving;
        moving.shape = BoxShape({0.5f, 0.5f, 0.5f});
        moving.isTrigger = c.moverTrigger;
        moving.pose.position = {-3, 0, 0};
        // Stays empty when the row has no body, and the loop below tests it to choose how the
        // mover is moved.
        BodyId body;
        if (c.moverHasBody) {
            BodyDesc bd;
            bd.type = BodyType::Kinematic;
            bd.pose = moving.pose;
            body = w.CreateBody(bd);
            moving.body = body;
        }
        const ColliderId mover = w.CreateCollider(moving);

        Events seen;
        // x runs from -3 to 3 in steps of 0.25. The half sizes add up to 0.5 + 0.25 = 0.75, so the
        // mover starts clear, passes through and ends clear.
        for (int i = 0; i <= 24; ++i) {
            const Pose p{{-3.0f + i * 0.25f, 0, 0}, {}};
            // A collider on a body is carried by that body, so the body is moved; without one the
            // collider's own pose is set.
            if (body)
                w.SetBodyPose(body, p, true);
            else
                w.SetColliderPose(mover, p);
            w.Step(kDt);
            // The list describes the step just taken, so it is read before the next Step.
            for (const PairEvent& e : w.events()) {
                EXPECT_TRUE(e.trigger) << c.name;
                // Which collider comes first in an event is not fixed, so both orders are
                // accepted.
                EXPECT_TRUE((e.a == target && e.b == mover) || (e.a == mover && e.b == target)) << c.name;
                const char* phase = e.phase == PairPhase::Enter  ? "Enter"
                                    : e.phase == PairPhase::Stay ? "Stay"
                                                                 : "Exit";
                // A run of Stay events is folded into one entry, while Enter and Exit are recorded
                // each time, so a repeated Enter or Exit would still show up as a mismatch.
                if (seen.empty() || seen.back() != phase || std::string(phase) != "Stay")
                    seen.push_back(phase);
            }
        }
        if (c.expectEvents)
            EXPECT_EQ(seen, (Events{"Enter", "Stay", "Exit"})) << c.name;
        else
            EXPECT_TRUE(seen.empty()) << c.name;
    }
}

TEST_F(WorldTest, EnterStayExitArriveInOrderStepByStep) {
    ColliderId trigger = Static(BoxShape({1, 1, 1}), {0, 0, 0}, 0, true);
    BodyId mover = BoxBody({-3, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
    std::vector<Events> perStep;
    // -0.6 is the first position inside the range of 0.75, 0.7 the last, and 0.8 the first
    // outside. The final 3.0 shows that Exit is reported once and not repeated.
    for (float x : {-3.0f, -0.6f, -0.5f, 0.0f, 0.7f, 0.8f, 3.0f}) {
        world.SetBodyPose(mover, {{x, 0, 0}, {}}, true);
        world.Step(kDt);
        // EventsOf puts a T before the phase for trigger pairs; solid contacts appear as plain
        // Enter, Stay and Exit.
        perStep.push_back(EventsOf(trigger));
    }
    // Overlap starts once the edges cross (at -0.75) and ends past 0.75.
    const std::vector<Events> expected = {{}, {"TEnter"}, {"TStay"}, {"TStay"}, {"TStay"}, {"TExit"}, {}};
    EXPECT_EQ(perStep, expected);
}

TEST_F(WorldTest, TriggersSeeShapesOverlappingThemAtAnyDepth) {
    // A mover slides along x into a static trigger at the origin; each shape reaches `reach`
    // from its centre towards the trigger, which reaches 1 from its own. Hulls carry a thin
    // margin outside their points, so a gap of 0.05 still counts as apart.
    const std::vector<Vector3> smallCube = CubePoints({}, 0.25f), bigCube = CubePoints({}, 1);
    struct Case {
        const char* name;
        ShapeDesc trigger, mover;
        float reach;
        Quaternion turn = {};  // of the mover
    };
    // Box sizes are full edge lengths, so the box of 2 reaches 1 from its centre and the box of
    // 0.5 reaches 0.25.
    const ShapeDesc box2 = BoxShape({2, 2, 2}), box05 = BoxShape({0.5f, 0.5f, 0.5f});
    const Quaternion turned = Quaternion::Euler(0, 45, 0), tilted = Quaternion::Euler(0, 0, 45);
    // Turned by 45 degrees about y, the cube points an edge at the trigger, and its reach grows
    // from 0.25 to about 0.354.
    const float turnedReach = 0.25f * std::sqrt(2.0f);
    // An upright capsule of radius 0.25 and segment 0.5 tilted by 45 degrees.
    const float tiltedReach = 0.25f + 0.25f * std::sqrt(0.5f);
    // Capsules take radius, total height with caps, and axis index (0 for x, 1 for y, 2 for z).
    // Along x the small one reaches 1 / 2 = 0.5; along y or z it reaches just its radius of 0.25.
    // Tilted, it reaches 0.25 + 0.25 * 0.707 = 0.427. The reach must match the shape and turn in
    // its row, as the positions below are computed from it.
    const Case cases[] = {
        {"hull in a box", box2, HullShape(smallCube), 0.25f},
        {"box in a hull", HullShape(bigCube), box05, 0.25f},
        {"hull in a capsule", CapsuleShape(1, 4, 1), HullShape(smallCube), 0.25f},
        {"capsule in a box", box2, CapsuleShape(0.25f, 1, 0), 0.5f},
        {"long capsule side-on in a box", box2, CapsuleShape(0.25f, 4, 1), 0.25f},
        {"capsule tilted in a box", box2, CapsuleShape(0.25f, 1, 1), tiltedReach, tilted},
        {"hull in a hull", HullShape(bigCube), HullShape(smallCube), 0.25f},
        {"hull turned in a box", box2, HullShape(smallCube), turnedReach, turned},
        {"hull in a sphere", SphereShape(1), HullShape(smallCube), 0.25f},
        {"sphere in a hull", HullShape(bigCube), SphereShape(0.3f), 0.3f},
        {"box in a box", box2, box05, 0.25f},
        {"box turned in a box", box2, box05, turnedReach, turned},
        {"box turned in a sphere", SphereShape(1), box05, turnedReach, turned},
        {"sphere in a box", box2, SphereShape(0.3f), 0.3f},
        {"sphere in a sphere", SphereShape(1), SphereShape(0.3f), 0.3f},
        {"capsule in a capsule", CapsuleShape(1, 4, 1), CapsuleShape(0.25f, 1, 0), 0.5f},
        {"capsule across in a sphere", SphereShape(1), CapsuleShape(0.25f, 1, 2), 0.25f},
    };
    // A spot places the mover by the gap between surfaces, so one list fits shapes of any reach;
    // atCentre ignores the gap and uses x = 0.
    struct Spot {
        const char* name;
        float gap;  // between the surfaces; below zero they overlap
        bool atCentre;
        bool inside;
    };
    // The order matters, as one pair goes through all spots. At the deep spot a mover of reach
    // 0.25 sits at x = 1 + 0.25 - 1.2 = 0.05, wholly inside the trigger, where a test of the
    // surfaces alone would find nothing. The last spot checks that the overlap ends after the
    // centres coincided.
    const Spot spots[] = {
        {"far", 4, false, false},     {"near", 0.05f, false, false},    {"overlapping", -0.05f, false, true},
        {"deep", -1.2f, false, true}, {"at the centre", 0, true, true}, {"gone", 4, false, false}};
    for (const Case& c : cases) {
        PhysicsWorld w;
        ColliderDesc standing;
        standing.shape = c.trigger;
        standing.isTrigger = true;
        const ColliderId trigger = w.CreateCollider(standing);
        // The body is created at x = 10, well away from the trigger, and is placed before each
        // step.
        const BodyId body = BodyWithShape(w, c.mover, {{10, 0, 0}, {}}, BodyType::Kinematic);
        for (const Spot& s : spots) {
            // For box in box at the near spot this is 1 + 0.25 + 0.05 = 1.3, just short of
            // touching.
            const float x = s.atCentre ? 0.0f : 1 + c.reach + s.gap;
            w.SetBodyPose(body, {{x, 0, 0}, c.turn}, true);
            w.Step(kDt);
            bool inside = false;
            // Enter and Stay both mean inside. An Exit event still names the trigger, so it has to
            // be left out.
            for (const PairEvent& e : w.events())
                if ((e.a == trigger || e.b == trigger) && e.phase != PairPhase::Exit) inside = true;
            EXPECT_EQ(inside, s.inside) << c.name << ", " << s.name;
        }
    }
}

TEST_F(WorldTest, ABodyAsleepInsideATriggerStaysInside) {
    Ground();
    ColliderId zone = Static(BoxShape({3, 3, 3}), {0, 1.5f, 0}, 0, true);
    ColliderId box;
    // The box starts 0.1 above its resting height of 0.5 and already inside the zone, which spans
    // y = 0 to 3, so the first step must report Enter.
    BodyId b = BoxBody({0, 0.6f, 0}, {1, 1, 1}, BodyType::Dynamic, false, 0, &box);
    world.Step(kDt);
    ASSERT_EQ(EventsOf(zone), (std::vector<std::string>{"TEnter"}));
    // The loop ends as soon as the body sleeps, with 400 steps as the limit. Until then a single
    // Exit or second Enter, perhaps while the box settles, fails the test.
    for (int i = 0; i < 400 && !world.IsSleeping(b); ++i) {
        world.Step(kDt);
        for (const std::string& e : EventsOf(zone)) ASSERT_EQ(e, "TStay");
    }
    // Without this the checks below could pass on a body that is still awake and prove nothing
    // about sleep.
    ASSERT_TRUE(world.IsSleeping(b));
    // Neither side is tested while the body sleeps; the pair holds.
    Steps(5);
    EXPECT_EQ(EventsOf(zone), (std::vector<std::string>{"TStay"}));
    // Setting a velocity wakes the body. To leave, the box must travel 1.5 + 0.5 = 2 m sideways,
    // the two half widths together.
    world.SetVelocity(b, {20, 0, 0});
    std::vector<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
        for (const std::string& e : EventsOf(zone)) seen.push_back(e);
    }
    // Stay events may come first while the box is still on its way out, but nothing may follow the
    // Exit.
    EXPECT_EQ(seen.back(), "TExit");
    (void)box;
}

TEST_F(WorldTest, ABodysOwnTriggerSleepsAndWakesWithIt) {
    ColliderId ground = Ground();
    // Created at its resting height, so it settles without a fall. The trigger attached below
    // spans y = -0.1 to 1.1, which gives it a lasting overlap with the ground.
    BodyId b = BoxBody({0, 0.5f, 0});
    // Reaches into the ground and 1 m beside the box.
    ColliderId reach = Attach(b, BoxShape({3, 1.2f, 3}), {0, 0.5f, 0}, 0, true);
    for (int i = 0; i < 400 && !world.IsSleeping(b); ++i) world.Step(kDt);
    ASSERT_TRUE(world.IsSleeping(b));
    Steps(5);
    EXPECT_EQ(EventsOf(reach), (Events{"TStay"})) << "the pair with the ground holds while asleep";

    // Something moving into the sleeping body's trigger is still seen, and the body sleeps on.
    BodyId mover = BoxBody({4, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, BodyType::Kinematic);
    Events seen;
    // The trigger ends at x = 1.5 and the mover's half size is 0.2, so it enters below x = 1.7.
    // Stopping near 1.2 keeps its near face about 0.5 m from the solid box, so no contact between
    // solids can wake the body.
    for (float x = 4.0f; x >= 1.2f; x -= 0.1f) {
        world.SetBodyPose(mover, {{x, 0.5f, 0}, {}}, true);
        world.Step(kDt);
        // The pair with the ground reports Stay throughout, so it is filtered out to leave the
        // events of the mover.
        for (const PairEvent& e : world.events())
            if (e.trigger && (e.a == reach || e.b == reach) && !(e.a == ground || e.b == ground))
                seen.push_back(e.phase == PairPhase::Enter  ? "Enter"
                               : e.phase == PairPhase::Stay ? "Stay"
                                                            : "Exit");
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "Enter");
    // The mover stops inside the trigger, so the last event must be Stay and not Exit.
    EXPECT_EQ(seen.back(), "Stay");
    // An overlap with a trigger alone must not wake the body that owns it.
    EXPECT_TRUE(world.IsSleeping(b));

    // Woken and thrown up, the trigger goes with the body: it leaves the mover and the ground.
    world.SetVelocity(b, {0, 12, 0});
    int leftGround = 0, leftMover = 0;
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
        for (const PairEvent& e : world.events()) {
            // Counts only Exit events of the attached trigger. They are split by partner so that
            // one lost Exit cannot be hidden by a doubled one on the other side.
            if (!e.trigger || e.phase != PairPhase::Exit || !(e.a == reach || e.b == reach)) continue;
            ++((e.a == ground || e.b == ground) ? leftGround : leftMover);
        }
    }
    EXPECT_EQ(leftGround, 1);
    EXPECT_EQ(leftMover, 1);
}

TEST_F(WorldTest, RemovedCollidersLeaveWithoutExit) {
    ColliderId trigger = Static(BoxShape({2, 2, 2}), {0, 0, 0}, 0, true);
    ColliderId inside;
    BodyId body = BoxBody({0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic, false, 0, &inside);
    world.Step(kDt);
    ASSERT_EQ(EventsOf(trigger), (Events{"TEnter"}));

    // The pair is dropped together with the collider, so later steps have nothing left to report
    // about it.
    world.DestroyCollider(inside);
    world.Step(kDt);
    EXPECT_TRUE(world.events().empty()) << "no Exit for a destroyed collider";

    // A new collider in the same place (it may even reuse the slot) enters afresh.
    ColliderId again = Attach(body, BoxShape({0.5f, 0.5f, 0.5f}), {0, 0, 0});
    world.Step(kDt);
    // Were the old pair still remembered under a reused slot, this would read TStay instead of
    // TEnter.
    EXPECT_EQ(EventsOf(again), (Events{"TEnter"}));

    // Destroying the whole body with its collider inside: no Exit either.
    world.DestroyCollider(again);
    world.DestroyBody(body);
    world.Step(kDt);
    EXPECT_TRUE(world.events().empty());
}

TEST_F(WorldTest, CollisionEventsCarryContactsFacingTheFirstCollider) {
    ColliderId ground = Ground();
    ColliderId boxCollider;
    // The box starts 0.1 above the ground and has to fall first, so the step of the first contact
    // is not known in advance and the loop below searches for it.
    BoxBody({0, 0.6f, 0}, {1, 1, 1}, BodyType::Dynamic, false, 0, &boxCollider);
    Events seen;
    const PairEvent* enter = nullptr;
    // enter points into the world's event list, which the next Step changes. The loop therefore
    // stops at the first Enter, and the pointer is not used after the Step further down.
    for (int i = 0; i < 30 && !enter; ++i) {
        world.Step(kDt);
        for (const PairEvent& e : world.events())
            if (e.phase == PairPhase::Enter) enter = &e;
    }
    ASSERT_NE(enter, nullptr);
    EXPECT_FALSE(enter->trigger);
    // With no contacts the loop below would check nothing and still pass.
    ASSERT_GT(enter->contactCount, 0u);
    const bool groundFirst = enter->a == ground;
    EXPECT_TRUE(groundFirst || enter->a == boxCollider);
    for (uint32_t i = 0; i < enter->contactCount; ++i) {
        // Contacts of all pairs share one array; an event owns the contactCount entries starting
        // at firstContact.
        const ContactInfo& c = world.contacts()[enter->firstContact + i];
        // Normal from the second collider towards the first.
        const Vector3 expected = groundFirst ? Vector3::down : Vector3::up;
        EXPECT_TRUE(Near(c.normal, expected, 1e-2f)) << c.normal;
        EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    }
    world.Step(kDt);
    // No leading T: this is a contact between solids.
    EXPECT_EQ(EventsOf(boxCollider), (Events{"Stay"}));
}

TEST_F(WorldTest, PairsAreTrackedOnlyWhenOneSideAsks) {
    // A dynamic box resting on a static box; either may be a trigger. Nobody asks at first;
    // then one side does, and the pair begins at the next step.
    struct Case {
        const char* name;
        bool staticTrigger, bodyTrigger;
        bool bodyAsks;  // which side asks later
    };
    const Case cases[] = {
        {"solid on solid, the body asks", false, false, true},
        {"solid on solid, the static side asks", false, false, false},
        {"trigger body in a solid, the static side asks", false, true, false},
        {"solid body in a static trigger, the body asks", true, false, true},
        {"trigger body in a static trigger, the trigger asks", true, true, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        ColliderDesc ground;
        ground.shape = BoxShape({20, 1, 20});
        ground.pose.position = {0, -0.5f, 0};
        ground.isTrigger = c.staticTrigger;
        // Turned off here and on the box, so at first neither side asks for events.
        ground.reportContacts = false;
        const ColliderId g = w.CreateCollider(ground);
        BodyDesc bd;
        // The box bottom is at 0.45 - 0.5 = -0.05 and the ground's top at 0, so the two overlap
        // from the first step.
        bd.pose.position = {0, 0.45f, 0};
        // A trigger is not held up by the ground, so as a dynamic body it would fall away from the
        // pair; kinematic keeps it in place.
        bd.type = c.bodyTrigger ? BodyType::Kinematic : BodyType::Dynamic;
        ColliderDesc box;
        box.shape = BoxShape({1, 1, 1});
        box.body = w.CreateBody(bd);
        box.pose = bd.pose;
        box.isTrigger = c.bodyTrigger;
        box.reportContacts = false;
        const ColliderId b = w.CreateCollider(box);
        const bool trigger = c.staticTrigger || c.bodyTrigger;
        for (int i = 0; i < 3; ++i) w.Step(kDt);
        EXPECT_TRUE(w.events().empty()) << c.name;
        // Nobody hears a trigger pair, and it changes no motion: it is not even made.
        if (trigger) {
            EXPECT_EQ(w.pairCount(), 0u) << c.name;
        }
        // The shapes have overlapped for three steps by now, yet the side that starts asking must
        // see an Enter and not a Stay it has no beginning for.
        w.SetColliderReportContacts(c.bodyAsks ? b : g, true);
        w.Step(kDt);
        // An assertion that stops the test, since the first element is read right after it.
        ASSERT_EQ(w.events().size(), 1u) << c.name;
        EXPECT_EQ(w.events()[0].phase, PairPhase::Enter) << c.name;
        EXPECT_EQ(w.events()[0].trigger, trigger) << c.name;
    }
}

// The boxes overlap each other by 0.7 and are half sunk into the ground, but no side is dynamic,
// so there is nothing to push and no event. The position check at the end confirms that the mover
// was not shifted.
TEST_F(WorldTest, KinematicAndStaticSolidsPassThroughEachOtherSilently) {
    Ground();
    ColliderId k;
    BodyId mover = BoxBody({0, 0, 0}, {1, 1, 1}, BodyType::Kinematic, false, 0, &k);
    ColliderId k2;
    BoxBody({0.3f, 0, 0}, {1, 1, 1}, BodyType::Kinematic, false, 0, &k2);
    Steps(3);
    EXPECT_TRUE(world.events().empty());
    EXPECT_TRUE(Near(world.GetBodyPose(mover).position, Vector3{}, 1e-6f));
}

TEST_F(WorldTest, TriggerChangesKeepThePairButItsKindSwitches) {
    ColliderId zone = Static(BoxShape({2, 2, 2}), {0, 0, 0}, 0, true);
    ColliderId limb;
    // The body's collider starts as a trigger too, so the pair has two triggers and keeps one
    // after the change below.
    BodyId body = BoxBody({0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic, true, 0, &limb);
    world.Step(kDt);
    ASSERT_EQ(EventsOf(limb), (Events{"TEnter"}));
    // The limb turns solid inside the trigger zone: still a trigger pair, so it stays.
    world.SetColliderTrigger(limb, false);
    world.Step(kDt);
    // A pair is of the trigger kind while either side is a trigger. Here the zone still is, so
    // neither an Exit nor a new Enter may appear.
    EXPECT_EQ(EventsOf(limb), (Events{"TStay"}));
    (void)zone;
    (void)body;
}

TEST_F(WorldTest, LayerMatrixBlocksAPair) {
    constexpr int kGround = 7, kPieces = 9, kOther = 3;
    world.SetLayersCollide(kGround, kPieces, false);
    // Set as (ground, pieces) and asked the other way round: the matrix is symmetric.
    EXPECT_FALSE(world.LayersCollide(kPieces, kGround));
    EXPECT_TRUE(world.LayersCollide(kOther, kGround));
    Ground(kGround);
    BodyId piece = BoxBody({0, 0.6f, 0}, {1, 1, 1}, BodyType::Dynamic, false, kPieces);
    BodyId other = BoxBody({3, 0.6f, 0}, {1, 1, 1}, BodyType::Dynamic, false, kOther);
    // The zone is on the ground's layer and the probe on the blocked one, so the matrix must
    // silence trigger pairs as well as solid contacts.
    ColliderId zone = Static(BoxShape({1, 1, 1}), {-3, 0, 0}, kGround, true);
    ColliderId probe;
    BodyId prober = BoxBody({-3, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic, false, kPieces, &probe);
    Steps(60);
    EXPECT_LT(world.GetBodyPose(piece).position.y, -1.0f) << "falls through the ground";
    // The other box, on a layer that is still allowed, rests at half its height; this shows that
    // the ground itself works.
    EXPECT_NEAR(world.GetBodyPose(other).position.y, 0.5f, 0.05f);
    EXPECT_TRUE(EventsOf(zone).empty());

    // Allowing the pair again takes effect for existing objects.
    world.SetLayersCollide(kGround, kPieces, true);
    // Zone and probe have overlapped all along without moving, so the Enter must come from the
    // changed matrix alone.
    world.Step(kDt);
    EXPECT_EQ(EventsOf(zone), (Events{"TEnter"}));
    (void)prober;
    (void)probe;
}

TEST_F(WorldTest, LayersOfCollidersInsideOneBodyAreFilteredOneByOne) {
    constexpr int kBlocked = 5;
    world.SetLayersCollide(0, kBlocked, false);
    ColliderId zone = Static(BoxShape({1, 1, 1}), {0, 0, 0}, 0, true);
    BodyId body = Body({0, 0, 0}, BodyType::Kinematic);
    // Both colliders overlap the zone, the second one raised by 0.4 but still reaching down to y =
    // 0.15. The differing results can thus come only from their layers.
    ColliderId blocked = Attach(body, BoxShape({0.5f, 0.5f, 0.5f}), {0, 0, 0}, kBlocked);
    ColliderId seen = Attach(body, BoxShape({0.5f, 0.5f, 0.5f}), {0, 0.4f, 0}, 0);
    world.Step(kDt);
    EXPECT_TRUE(EventsOf(blocked).empty());
    EXPECT_EQ(EventsOf(seen), (Events{"TEnter"}));
    (void)zone;
}

// One collider is a trigger and they have a body, which would be enough for a pair with anything
// else in reach. Sharing that body is what rules it out.
TEST_F(WorldTest, CollidersOfOneBodyNeverPairWithEachOther) {
    BodyId body = Body({0, 0, 0}, BodyType::Kinematic);
    ColliderId solid = Attach(body, BoxShape({1, 1, 1}), {0, 0, 0});
    ColliderId trigger = Attach(body, BoxShape({1, 1, 1}), {0, 0, 0}, 0, true);
    Steps(2);
    EXPECT_TRUE(EventsOf(solid).empty());
    EXPECT_TRUE(EventsOf(trigger).empty());
}

TEST_F(WorldTest, DetectCollisionsOffSilencesTheBody) {
    Ground();
    ColliderId c;
    BodyId b = BoxBody({0, 0.5f, 0}, {1, 1, 1}, BodyType::Dynamic, false, 0, &c);
    // One step with collisions on lets the box meet the ground first, so the switch below has to
    // end a contact that may already exist.
    world.Step(kDt);
    world.SetDetectCollisions(b, false);
    Steps(30);
    // Without contacts nothing holds the box, so gravity takes it from 0.5 to below the ground's
    // surface.
    EXPECT_LT(world.GetBodyPose(b).position.y, 0.0f) << "falls through";
    RayHit hit;
    EXPECT_TRUE(world.Raycast({0, 10, 0}, Vector3::down, 100, {}, &hit)) << "queries still see the ground";
}

}  // namespace
}  // namespace engine::physics::test
