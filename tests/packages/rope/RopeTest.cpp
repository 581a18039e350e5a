// The rope component in a running world: holding bodies, cuts, ends that go away.
#include <algorithm>
#include <cmath>
#include <vector>

#include "RopeFixture.h"
#include "engine/core/Object.h"
#include "packages/rope/RopeCut.h"
#include "packages/rope/TimedRopeCut.h"

namespace rope::test {
namespace {

using engine::Vector3;

const Vector3 kTop{0, 5, 0};

struct HoldCase {
    const char* name;
    float mass;
    Vector3 endOffset;  // where on the body the rope is tied
    Vector3 startSide;  // where the body starts, from below the anchor
    bool settles;       // a pendulum let go from the side keeps swinging
};

// RopeScene already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring a second one.
class Holding : public RopeScene, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Holding, KeepsTheBodyWithinTheRopesLengthAndSettles) {
    const HoldCase& c = GetParam();
    const float length = 2.0f;
    // With no startSide the body's centre starts a full rope length below the anchor. A tie 0.15 m
    // above the centre is then only 1.85 m away, so the body drops a little before the rope pulls
    // tight.
    engine::Rigidbody* body = Weight(kTop + Vector3{0, -length, 0} + c.startSide, c.mass);
    Rope* rope = Hang(kTop, body->transform(), length, 40);
    rope->endOffset = c.endOffset;

    // The largest distance over the whole run is kept, so a stretch that lasts a single frame
    // fails the test as well.
    float worst = 0;
    for (int frame = 0; frame < 400; ++frame) {
        h.Step(1);
        Vector3 tie;
        ASSERT_TRUE(rope->EndPoint(RopeSimulation::Finish, tie));
        worst = std::max(worst, (tie - kTop).magnitude());
    }
    EXPECT_LT(worst, length * 1.01f) << "the rope holds its length";
    Vector3 tie;
    rope->EndPoint(RopeSimulation::Finish, tie);
    // `tie` now holds the last frame. Between this limit of 1.96 m and the 2.02 m above, the rope
    // must be taut, which also holds for the body that is still swinging.
    EXPECT_GT((tie - kTop).magnitude(), length * 0.98f) << "and the body hangs on it";
    const RopeSimulation& sim = rope->simulation();
    // The simulated particles and the body are moved separately, so this checks that the drawn-out
    // end and the tie point have not drifted apart.
    EXPECT_LT((sim.position(sim.particleCount() - 1) - tie).magnitude(), 0.02f)
        << "the rope ends where the body is";
    if (!c.settles) return;
    // At rest it stays at rest, under the anchor.
    const Vector3 before = body->position();
    h.Step(1);
    EXPECT_LT((body->position() - before).magnitude(), 5e-3f);
    // `tie` was read before the extra step, which is close enough for a body at rest. It is the
    // tie point that must be under the anchor, not the centre, which matters for the body tied off
    // centre.
    EXPECT_LT(std::fabs(tie.x - kTop.x), 0.1f);
}

// The masses span a factor of 100 under the same limits. "DroppedOnIt" starts 0.8 m below the
// anchor and falls 1.2 m before the rope catches it. "SwingingIn" starts with its tie about 1.73 m
// away, so it too begins slack.
INSTANTIATE_TEST_SUITE_P(
    Rope, Holding,
    ::testing::Values(HoldCase{"Light", 0.2f, {0, 0.15f, 0}, {0, 0, 0}, true},
                      HoldCase{"Heavy", 20.0f, {0, 0.15f, 0}, {0, 0, 0}, true},
                      HoldCase{"SwingingIn", 2.0f, {0, 0.15f, 0}, {1.2f, 0.6f, 0}, false},
                      HoldCase{"TiedOffCentre", 2.0f, {0.12f, 0.15f, 0}, {0, 0, 0}, true},
                      HoldCase{"DroppedOnIt", 5.0f, {0, 0, 0}, {0, 1.2f, 0}, true}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(RopeScene, ACutDropsTheBodyWithTheLoosePartAndLeavesTheHeldPartHanging) {
    engine::Rigidbody* body = Weight(kTop + Vector3{0, -2, 0}, 2.0f);
    Rope* rope = Hang(kTop, body->transform(), 2.0f, 40);
    int heard = 0;
    rope->AddCutHandler([&](Rope& r) {
        ++heard;
        EXPECT_EQ(&r, rope);
    });
    h.Step(50);
    EXPECT_TRUE(rope->Cut({-1, 4, 0}, {1, 4, 0}));
    // No step runs between the cut and this check, so the handler must have been called by the
    // time Cut returns, and only once.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(rope->isCut());
    // Taken after the cut and before the next step, so the fall is measured from the moment of
    // release.
    const float bodyY = body->position().y;
    h.Step(25);
    const RopeSimulation& sim = rope->simulation();
    ASSERT_EQ(sim.parts().size(), 2u);
    const RopeSimulation::Part held = sim.parts()[0], loose = sim.parts()[1];
    EXPECT_NEAR(sim.position(held.last).y, 4.0f, 0.05f) << "the held part hangs on";
    // The held part's first particle is the anchored one and must not move when the rest is let
    // go.
    EXPECT_NEAR(sim.position(held.first).y, 5.0f, 1e-3f);
    EXPECT_LT(body->position().y, bodyY - 0.8f) << "the body falls";
    EXPECT_LT(sim.position(loose.first).y, 4.0f - 0.8f) << "the loose part falls with it";
    // The cut leaves the lower end tied: the last particle must stay by the body while both fall.
    EXPECT_LT((sim.position(loose.last) - (body->position() + Vector3{0, 0, 0})).magnitude(), 0.2f);
}

TEST_F(RopeScene, ASegmentThatMissesChangesNothing) {
    engine::Rigidbody* body = Weight(kTop + Vector3{0, -2, 0}, 2.0f);
    Rope* rope = Hang(kTop, body->transform(), 2.0f);
    int heard = 0;
    rope->AddCutHandler([&](Rope&) { ++heard; });
    h.Step(50);
    const std::vector<Vector3> before = rope->simulation().positions();
    EXPECT_FALSE(rope->Cut({-1, 4, 1}, {1, 4, 1})) << "in front of the rope";
    EXPECT_FALSE(rope->Cut({0.5f, 6, 0}, {0.5f, 1, 0})) << "beside it";
    // The comparison is exact, so a miss may not nudge a single particle.
    EXPECT_EQ(rope->simulation().positions(), before);
    EXPECT_FALSE(rope->isCut());
    EXPECT_EQ(heard, 0);
    h.Step(50);
    EXPECT_NEAR(body->position().y, kTop.y - 2.0f, 0.05f) << "still held";
}

TEST_F(RopeScene, DestroyingTheHeldBodyLetsTheEndHangFree) {
    // The body starts about 1.8 m from the anchor, inside the 2 m of rope and off to the side, so
    // the end still has a swing to finish once the body is gone.
    engine::Rigidbody* body = Weight(kTop + Vector3{1.0f, -1.5f, 0}, 1.0f);
    Rope* rope = Hang(kTop, body->transform(), 2.0f);
    h.Step(20);
    engine::Object::Destroy(body->gameObject());
    h.Step(400);
    const RopeSimulation& sim = rope->simulation();
    const Vector3 end = sim.position(sim.particleCount() - 1);
    EXPECT_NEAR(end.x, kTop.x, 0.2f) << "it swung down and hangs under the anchor";
    EXPECT_NEAR(end.y, kTop.y - 2.0f, 0.05f);
    Vector3 ignored;
    // With its body destroyed the end is tied to nothing, and EndPoint reports that by returning
    // false.
    EXPECT_FALSE(rope->EndPoint(RopeSimulation::Finish, ignored));
    EXPECT_TRUE(rope->Cut({-1, 4, 0}, {1, 4, 0})) << "and can still be cut";
}

TEST_F(RopeScene, AHeldTransformDragsTheRopeAlong) {
    engine::GameObject* hand = Make("Hand", kTop + Vector3{0, -1.5f, 0});
    Rope* rope = Hang(kTop, hand->transform(), 2.0f);
    for (int i = 0; i < 50; ++i) {
        // The hand ends at x = 0.98, about 1.79 m from the anchor, so the 2 m rope stays slack and
        // is never asked to stretch.
        hand->transform()->SetPosition(kTop + Vector3{0.02f * float(i), -1.5f, 0});
        h.Step(1);
    }
    const RopeSimulation& sim = rope->simulation();
    // The hand moves 0.02 m a step, so an end that lagged one step behind would miss this limit of
    // 1e-3 by far.
    EXPECT_LT((sim.position(sim.particleCount() - 1) - hand->transform()->position()).magnitude(), 1e-3f);
    EXPECT_LT((sim.position(0) - kTop).magnitude(), 1e-3f);
}

TEST_F(RopeScene, AKinematicBodyIsFollowedAndFallsOnceItTurnsDynamic) {
    engine::Rigidbody* handle = Weight(kTop + Vector3{0, -1.0f, 0}, 1.0f);
    handle->SetIsKinematic(true);
    Rope* rope = Hang(kTop, handle->transform(), 2.0f);
    h.Step(30);
    // The slack rope must leave a kinematic body exactly where it was put, neither pulling it nor
    // letting it fall.
    EXPECT_NEAR(handle->position().y, kTop.y - 1.0f, 1e-4f);
    handle->SetIsKinematic(false);  // a released handle drops until the rope catches it
    h.Step(100);
    EXPECT_NEAR(handle->position().y, kTop.y - 2.0f, 0.05f);
    EXPECT_FALSE(rope->isCut());
}

TEST_F(RopeScene, ARopeBetweenTwoBodiesHoldsThemTogether) {
    engine::Rigidbody* a = Weight({0, 5, 0}, 1.0f);
    engine::Rigidbody* b = Weight({1.5f, 5, 0}, 3.0f);
    engine::GameObject* go = Make("Rope", {0, 5, 0});
    auto* rope = go->AddComponent<Rope>();
    rope->anchor = a->transform();
    rope->attachedEnd = b->transform();
    rope->length = 1.5f;
    // The bodies start exactly one rope length apart and fly off at 6 m/s relative to each other,
    // so the rope has to act from the first step, and on unequal masses.
    a->SetVelocity({-3, 0, 0});
    b->SetVelocity({3, 0, 0});
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
        h.Step(1);
        worst = std::max(worst, (b->position() - a->position()).magnitude());
    }
    EXPECT_LT(worst, 1.5f * 1.01f);
    // Neither body is fixed, so the pair has to keep falling; a rope that held itself up in space
    // would fail here.
    EXPECT_LT(a->position().y, 4.0f) << "they fall together";
}

TEST_F(RopeScene, SweepCutsReachEveryRopeBelowTheirObject) {
    engine::GameObject* lock = Make("Lock", kTop);
    Rope* left = Hang(kTop + Vector3{-0.5f, 0, 0}, nullptr, 1.0f);
    Rope* right = Hang(kTop + Vector3{0.5f, 0, 0}, nullptr, 1.0f);
    Rope* outside = Hang(kTop + Vector3{1.5f, 0, 0}, nullptr, 1.0f);
    left->transform()->SetParent(lock->transform(), true);
    right->transform()->SetParent(lock->transform(), true);
    auto* cut = lock->AddComponent<RopeCut>();
    h.Step(20);
    EXPECT_FALSE(cut->Cut({-2, 3, 0}, {2, 3, 0})) << "below the ropes";
    // The segment reaches x = 2 and so crosses the outside rope at x = 1.5 too. Only its place
    // outside the lock's hierarchy spares it.
    EXPECT_TRUE(cut->Cut({-2, 4.5f, 0}, {2, 4.5f, 0}));
    EXPECT_TRUE(left->isCut());
    EXPECT_TRUE(right->isCut());
    EXPECT_FALSE(outside->isCut()) << "not one of the lock's ropes";
}

TEST_F(RopeScene, ATimedCutWaitsForItsDelay) {
    Rope* rope = Hang(kTop, nullptr, 1.0f);
    auto* knife = rope->gameObject()->AddComponent<TimedRopeCut>();
    knife->delay = 0.5f;
    knife->from = {-1, 4.5f, 0};
    knife->to = {1, 4.5f, 0};
    h.Step(20);
    // The checks at 20 and 30 steps stand on either side of the delay, so the test does not depend
    // on the exact step in which it runs out.
    EXPECT_FALSE(knife->done());
    EXPECT_FALSE(rope->isCut());
    h.Step(10);
    EXPECT_TRUE(knife->done());
    // Kept apart from done(), which tells that the time has come and not whether the segment met a
    // rope.
    EXPECT_TRUE(knife->cutSomething());
    EXPECT_TRUE(rope->isCut());
}

TEST_F(RopeScene, RopeThatReachesTheGroundLiesOnIt) {
    Ground();
    // The rope hangs from the underside of a beam, which is not ground for it.
    engine::GameObject* beam = Make("Beam", {0, 2.1f, 0});
    beam->AddComponent<engine::BoxCollider>()->SetSize({2, 0.2f, 0.2f});
    Rope* rope = Hang({0, 2, 0}, nullptr, 3.0f, 30);
    // Particles are the rope's centre line, so on the ground they lie at half the thickness, 0.02.
    rope->thickness = 0.04f;
    h.Step(150);
    EXPECT_NEAR(Lowest(*rope), 0.02f, 0.01f) << "the metre too long lies on the ground";
    ASSERT_TRUE(rope->Cut({-1, 1, 0}, {1, 1, 0}));
    h.Step(100);
    const RopeSimulation& sim = rope->simulation();
    ASSERT_EQ(sim.parts().size(), 2u);
    // Dropped straight down, the cut piece lies in a heap on the ground.
    for (int i = sim.parts()[1].first; i <= sim.parts()[1].last; ++i) {
        // The loop includes `last`, and each particle is checked, so one that sinks into the
        // ground cannot hide behind the others.
        EXPECT_GE(sim.position(i).y, 0.02f - 1e-3f) << "particle " << i;
        EXPECT_LT(sim.position(i).y, 0.3f) << "particle " << i;
    }
}

TEST_F(RopeScene, ARopeLyingStillFindsABlockSetDownUnderIt) {
    // A rope at rest casts its rays down less often; something new under it is still found
    // within a few steps, and the rope ends up on it rather than inside it.
    Ground();
    Rope* rope = Hang({0, 2, 0}, nullptr, 3.0f, 30);
    rope->thickness = 0.04f;
    h.Step(150);
    ASSERT_NEAR(Lowest(*rope), 0.02f, 0.01f);
    // The block is 0.3 m high around y = 0.15, so its top is at 0.3 and the rope lying at 0.02 is
    // suddenly inside it. The rope has to be lifted out, not just stopped from falling in.
    Make("Block", {0, 0.15f, 0})->AddComponent<engine::BoxCollider>()->SetSize({2, 0.3f, 2});
    h.Step(240);
    EXPECT_GT(Lowest(*rope), 0.3f);
    EXPECT_LT(Lowest(*rope), 0.5f);
}

TEST_F(RopeScene, ACutHandlerMayDestroyTheRope) {
    Rope* rope = Hang(kTop, nullptr, 1.0f);
    // The handler runs while the cut is still under way, so the cutting code has to cope with its
    // rope being destroyed at that point.
    rope->AddCutHandler([](Rope& r) { engine::Object::Destroy(r.gameObject()); });
    engine::Ref<Rope> watched = rope;
    h.Step(5);
    // The search starts at the given object itself, so a rope on that very object is found.
    EXPECT_TRUE(RopeCut::CutBelow(rope->gameObject(), {-1, 4.5f, 0}, {1, 4.5f, 0}));
    h.Step(2);
    EXPECT_FALSE(watched);
}

}  // namespace
}  // namespace rope::test
