// Trigger and collision callbacks through the components: order, receivers, removal rules.
#include "SceneFixture.h"
#include "engine/math/MathTestUtil.h"

namespace engine::physics::test {
namespace {

using mathtest::Near;
using Lines = std::vector<std::string>;

// Runs real physics steps on small scenes and checks which trigger and collision callbacks arrive,
// at which object and in what order. A Recorder turns a callback into a line such as "Zone TEnter
// Mover" (receiver, event, other object) in the fixture's shared log, and Take() hands over the
// lines gathered since the previous Take(). A test therefore builds its objects, steps, and takes;
// steps that are to be judged separately need a Take() between them. Some tests hook a Recorder's
// handler to act or throw in the middle of the dispatch.
TEST_F(PhysicsScene, TriggerEnterStayExitWithAKinematicMover) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    Box(zone, {1, 1, 1}, true);
    Record(zone);
    GameObject* mover = Make("Mover", {-3, 0, 0});
    Box(mover, {0.5f, 0.5f, 0.5f});
    Body(mover, true);
    Record(mover);

    std::vector<Lines> frames;
    // The half widths are 0.5 and 0.25, so the boxes overlap while |x| < 0.75: -0.6 enters, 0
    // stays and 0.8 is already outside. One step and one Take() per position keep the frames
    // apart.
    for (float x : {-3.0f, -0.6f, 0.0f, 0.8f, 3.0f}) {
        mover->transform()->SetPosition({x, 0, 0});
        h.Step(1);
        frames.push_back(Take());
    }
    const std::vector<Lines> expected = {
        {},
        {"Zone TEnter Mover", "Mover TEnter Zone"},
        {"Zone TStay Mover", "Mover TStay Zone"},
        {"Zone TExit Mover", "Mover TExit Zone"},
        {},
    };
    EXPECT_EQ(frames, expected);
}

// Blade has the rigid body but no collider of its own; the collider sits on its child Knife. The
// expected order is the collider's object first, then the body's object. Enemy has no recorder, so
// its side adds no line.
TEST_F(PhysicsScene, TriggersOfChildCollidersAlsoReachTheRigidBodysObject) {
    GameObject* blade = Make("Blade", {0, 0, 0});
    Body(blade, true);
    Record(blade);
    GameObject* knife = Make("Knife", {0, 0, 0}, blade);
    Box(knife, {0.2f, 0.2f, 0.2f}, true);
    Record(knife);
    GameObject* enemy = Make("Enemy", {0, 0, 0});
    Box(enemy, {1, 2, 1}, true);
    h.Step(1);
    // Static trigger against a kinematic trigger: reported, to the child and to the body's object.
    EXPECT_EQ(Take(), (Lines{"Knife TEnter Enemy", "Blade TEnter Enemy"}));
}

// Both objects listen and one collider is a trigger, yet with no rigid body on either side the
// overlap stays silent for all three steps.
TEST_F(PhysicsScene, NoPairWithoutARigidBody) {
    GameObject* a = Make("A", {0, 0, 0});
    Box(a, {1, 1, 1}, true);
    Record(a);
    GameObject* b = Make("B", {0.2f, 0, 0});
    Box(b);
    Record(b);
    h.Step(3);
    EXPECT_TRUE(Take().empty());
}

// Hears trigger callbacks through the handlers of its base only.
class InheritedRecorder : public Recorder {
    LS_COMPONENT(InheritedRecorder, Recorder)
};

// Busy every frame, deaf to physics.
class Spinner : public Behaviour {
    LS_COMPONENT(Spinner, Behaviour)
public:
    // On the zone this changes the transform every frame, so the case also shows that a turning
    // trigger earns no pair without a listener.
    void Update() override { transform()->Rotate({0, 1, 0}); }
};

TEST_F(PhysicsScene, ATriggerPairIsMadeOnlyForSomeoneWhoHearsIt) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> addToZone;
        bool addLater;  // after a few steps with nobody listening
        Lines expected;
        bool replacesASpinner = false;  // the listener comes as another component goes
    };
    // The component is added directly rather than through Record(), so it has to be pointed at the
    // log that Take() reads.
    auto inherited = [this](GameObject* go) { go->AddComponent<InheritedRecorder>()->log = &log; };
    const Case cases[] = {
        {"nothing", [](GameObject*) {}, false, {}},
        {"a behaviour without physics handlers",
         [](GameObject* go) { go->AddComponent<Spinner>(); },
         false,
         {}},
        {"handlers inherited from a base", inherited, false, {"Zone TEnter Mover"}},
        {"a listener added later", inherited, true, {"Zone TEnter Mover"}},
        {"a listener added as another component goes", inherited, true, {"Zone TEnter Mover"}, true},
    };
    for (const Case& c : cases) {
        GameObject* zone = Make("Zone", {0, 0, 0});
        Box(zone, {2, 2, 2}, true);
        GameObject* mover = Make("Mover", {0.5f, 0, 0});
        Box(mover, {0.5f, 0.5f, 0.5f}, true);
        Body(mover, true);
        if (!c.addLater) c.addToZone(zone);
        if (c.replacesASpinner) zone->AddComponent<Spinner>();
        h.Step(2);
        if (c.addLater) {
            // The colliders have overlapped for two steps by now without a pair. That is why a
            // listener added next must hear an Enter and not a Stay.
            EXPECT_EQ(PhysicsSystem::Instance()->world().pairCount(), 0u) << c.name;
            // One component goes and another comes between two steps, leaving the zone with the
            // same number of components; comparing counts would miss the new listener. A deferred
            // Destroy would not do, as the Spinner would still be there during the swap.
            if (c.replacesASpinner) Object::DestroyImmediate(zone->GetComponent<Spinner>());
            c.addToZone(zone);
        }
        h.Step(1);
        const Lines seen = Take();
        // Zones that listen from the start have run three steps and logged Stays after the Enter,
        // late listeners only one step. Comparing just the first line fits both.
        EXPECT_EQ(seen.empty() ? seen : Lines{seen.front()}, c.expected) << c.name;
        EXPECT_EQ(PhysicsSystem::Instance()->world().pairCount(), c.expected.empty() ? 0u : 1u) << c.name;
        Object::DestroyImmediate(zone);
        Object::DestroyImmediate(mover);
        h.Step(1);
    }
}

TEST_F(PhysicsScene, DeactivatedOrDestroyedCollidersLeaveWithoutExit) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, Collider*)> remove;
    };
    const Case cases[] = {
        {"deactivated", [](GameObject* go, Collider*) { go->SetActive(false); }},
        {"destroyed", [](GameObject* go, Collider*) { Object::Destroy(go); }},
        {"collider disabled", [](GameObject*, Collider* c) { c->SetEnabled(false); }},
        {"collider destroyed", [](GameObject*, Collider* c) { Object::Destroy(c); }},
    };
    for (const Case& c : cases) {
        GameObject* checker = Make("Checker", {0, 0, 0});
        Box(checker, {3, 3, 3}, true);
        Body(checker, true);
        Record(checker);
        GameObject* piece = Make("Piece", {0, 0, 0});
        Collider* pc = Box(piece, {0.5f, 0.5f, 0.5f});
        // Some removals destroy the piece and others leave it alive. The Ref turns false once the
        // object is gone, so the cleanup below can tell the two apart where the raw pointer would
        // dangle.
        Ref<GameObject> pieceRef = piece;
        h.Step(1);
        ASSERT_EQ(Take(), (Lines{"Checker TEnter Piece"})) << c.name;
        c.remove(piece, pc);
        // A deferred Destroy lets the piece live through one more step (and Stay); never an Exit.
        h.Step(1);
        // An empty log passes too, which covers removals that take effect before this step.
        for (const std::string& line : Take()) EXPECT_EQ(line, "Checker TStay Piece") << c.name;
        h.Step(3);
        EXPECT_EQ(Take(), (Lines{})) << c.name;
        Object::DestroyImmediate(checker);
        if (pieceRef) Object::DestroyImmediate(pieceRef.get());
        h.Step(1);
    }
}

TEST_F(PhysicsScene, DeactivatingInsideACallbackStopsTheRestOfItsCallbacks) {
    // A barrel explodes on the first blade collider that touches it; the other two knives
    // entering in the same step must not set it off again.
    GameObject* barrel = Make("Barrel", {0, 0, 0});
    Box(barrel, {1, 1, 1}, true);
    Recorder* r = Record(barrel);
    int explosions = 0;
    // This runs while the step's callbacks are still being delivered, so deactivating the barrel
    // has to cancel Enters that are already due.
    r->onTriggerEnter = [&](Collider*) {
        ++explosions;
        barrel->SetActive(false);
    };
    GameObject* blade = Make("Blade", {0, 0, 0});
    Body(blade, true);
    // Knives at -0.2, 0 and 0.2 all lie within the barrel's half width of 0.5, so one step brings
    // three Enters although they share one body.
    for (float x : {-0.2f, 0.0f, 0.2f}) Box(Make("Knife", {x, 0, 0}, blade), {0.1f, 0.1f, 0.1f}, true);
    h.Step(1);
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(PhysicsScene, CollisionCallbacksCarryTheOtherColliderAndContacts) {
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    Recorder* g = Record(ground);
    GameObject* ball = Make("Ball", {0, 2, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Rigidbody* rb = Body(ball);
    Recorder* r = Record(ball);
    Vector3 speedBeforeImpact;
    // The velocity is read before each step, so the loop ends with the last value from before the
    // impact. The cap of 120 steps ends the loop if the ball never lands, and the ASSERT then
    // stops the test before collisions[0] is read.
    for (int i = 0; i < 120 && r->collisions.empty(); ++i) {
        speedBeforeImpact = rb->velocity();
        h.Step(1);
    }
    ASSERT_EQ(r->collisions.size(), 1u);
    const Collision& c = r->collisions[0];
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.transform, ground->transform());
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_TRUE(Near(c.GetContact(0).normal, Vector3::up, 1e-2f)) << "from the ground towards the ball";
    EXPECT_EQ(c.GetContact(0).thisCollider->gameObject(), ball);
    // The ground is 1 high and centred at -0.5, which puts its top face at y = 0.
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
    // The other side is at rest: the relative velocity is the ball's impact speed, reversed.
    EXPECT_GT(c.relativeVelocity.y, 2.0f);
    // The value is the other side's velocity minus the ball's own: falling at -5 would give 0 -
    // (-5) = 5.
    EXPECT_NEAR(c.relativeVelocity.y, -speedBeforeImpact.y, 0.5f);
    // The ground hears the same contact from its side: the ball, its body, facing the other way.
    ASSERT_EQ(g->collisions.size(), 1u);
    // Both c and gc refer to elements inside the recorders' vectors. Keep their uses ahead of the
    // next Step, since a vector that grows may move its elements.
    const Collision& gc = g->collisions[0];
    EXPECT_EQ(gc.gameObject, ball);
    EXPECT_EQ(gc.rigidbody, rb);
    EXPECT_EQ(gc.transform, ball->transform());
    ASSERT_EQ(gc.contactCount(), c.contactCount());
    EXPECT_TRUE(Near(gc.GetContact(0).normal, Vector3::down, 1e-2f)) << "from the ball towards the ground";
    EXPECT_EQ(gc.GetContact(0).thisCollider->gameObject(), ground);
    EXPECT_EQ(gc.GetContact(0).otherCollider->gameObject(), ball);
    EXPECT_TRUE(Near(gc.relativeVelocity, -c.relativeVelocity, 1e-4f));
    EXPECT_TRUE(Near(gc.impulse, -c.impulse, 1e-4f));
    EXPECT_GT(c.impulse.y, 0.0f) << "the ground pushes the ball up";
    const Lines lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ground Enter Ball"), lines.end());
    h.Step(1);
    EXPECT_EQ(Take(), (Lines{"Ground Stay Ball", "Ball Stay Ground"}));
    rb->AddForce({0, 8, 0}, ForceMode::VelocityChange);
    h.Step(10);
    const Lines after = Take();
    // Stays may come before the Exit while the ball lifts off, so the line is searched for instead
    // of comparing the whole log.
    EXPECT_NE(std::find(after.begin(), after.end(), "Ball Exit Ground"), after.end());
}

TEST_F(PhysicsScene, TheLayerMatrixFromTheProjectSettingsBlocksAPair) {
    // The project settings keep the two stroke planes from touching each other.
    const int plane1 = LayerMask::NameToLayer("Plane1"), plane2 = LayerMask::NameToLayer("Plane2");
    ASSERT_GE(plane1, 0);
    ASSERT_GE(plane2, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(plane1, plane2));
    GameObject* a = Make("A", {0, 0, 0});
    a->SetLayer(plane1);
    Box(a, {1, 1, 1}, true);
    Body(a, true);
    Record(a);
    GameObject* b = Make("B", {0, 0, 0});
    b->SetLayer(plane2);
    Box(b, {1, 1, 1}, true);
    h.Step(2);
    EXPECT_TRUE(Take().empty());
    // Moving B to a layer that does collide is picked up by the next step.
    b->SetLayer(LayerMask::NameToLayer("Default"));
    h.Step(1);
    EXPECT_EQ(Take(), (Lines{"A TEnter B"}));
    // Layer 0 is taken to be Default, where B now lies. A pair blocked through the matrix ends
    // with an Exit, unlike one whose collider is removed.
    Physics::IgnoreLayerCollision(plane1, 0);
    h.Step(1);
    EXPECT_EQ(Take(), (Lines{"A TExit B"}));
}

TEST_F(PhysicsScene, DisabledBehavioursStillHearTriggers) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    Box(zone, {1, 1, 1}, true);
    Body(zone, true);
    Recorder* r = Record(zone);
    r->SetEnabled(false);
    GameObject* thing = Make("Thing", {0, 0, 0});
    Box(thing);
    h.Step(1);
    EXPECT_EQ(Take(), (Lines{"Zone TEnter Thing"}));
}

TEST_F(PhysicsScene, AnExceptionInACallbackIsLoggedAndTheOthersStillRun) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    Box(zone, {1, 1, 1}, true);
    Body(zone, true);
    // The zone's line is still expected below, so the recorder must write it before calling this
    // hook.
    Record(zone)->onTriggerEnter = [](Collider*) { throw std::runtime_error("boom"); };
    GameObject* thing = Make("Thing", {0, 0, 0});
    Box(thing);
    Record(thing);
    h.Step(1);
    EXPECT_EQ(Take(), (Lines{"Zone TEnter Thing", "Thing TEnter Zone"}));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "boom"));
}

}  // namespace
}  // namespace engine::physics::test
