// Rigid bodies and transforms through the components: falling and resting, write-back,
// teleports, kinematic following and switching, compounds, scale, explosions, time scale.
#include "SceneFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/math/MathTestUtil.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine::physics::test {
namespace {

using mathtest::Near;

// Twenty steps of 1/60 s drop the box by about 0.57, so from y = 3 it is still in free fall at the
// first checks. Five more seconds let it land, settle with its centre half a unit above the
// ground, and stay still long enough to fall asleep.
TEST_F(PhysicsScene, ABodyFallsAndComesToRestOnAStaticBox) {
    Ground();
    GameObject* box = Make("Box", {0, 3, 0});
    Box(box);
    Rigidbody* rb = Body(box);
    h.Step(20);
    const float fallen = box->transform()->position().y;
    EXPECT_LT(fallen, 3.0f) << "the transform follows the body";
    EXPECT_LT(rb->velocity().y, -1.0f);
    h.StepSeconds(5);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(PhysicsScene, ManyRestingBodiesGoWithTheirSceneAndLeaveAWorkingWorld) {
    Ground();
    PhysicsWorld& world = PhysicsSystem::Instance()->world();
    constexpr int kBodies = 2000;
    GameObject* scene = Make("Scene", {0, 0, 0});
    for (int i = 0; i < kBodies; ++i) {
        // Fifty rows of forty, from -9 to 8.55 along x and to 8.15 along z. The boxes are 0.3
        // wide, so neighbours keep gaps of 0.15 and 0.05 and do not touch, and each starts 0.05
        // above the ground.
        GameObject* go = Make("Body", {float(i % 40) * 0.45f - 9, 0.2f, float(i / 40) * 0.35f - 9}, scene);
        Box(go, {0.3f, 0.3f, 0.3f});
        Body(go);
    }
    h.Step(3);
    ASSERT_EQ(world.bodyCount(), size_t(kBodies));
    // A lower bound, because neighbours this close may also be paired with each other by the
    // broadphase.
    EXPECT_GE(world.pairCount(), size_t(kBodies)) << "each body rests on the ground";
    // Destroying the parent has to take the 2000 children with it, along with their colliders and
    // bodies. The counts are read one step later.
    Object::Destroy(scene);
    h.Step(1);
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(world.colliderCount(), 1u) << "the ground";
    EXPECT_EQ(world.pairCount(), 0u) << "no pair outlives its bodies";
    EXPECT_EQ(world.objectCount(), 1u) << "nor a collision object";
    EXPECT_EQ(world.proxyCount(), 1u) << "nor a broadphase entry";
    // The ground still holds what falls on it.
    GameObject* box = Make("Box", {0, 2, 0});
    Box(box);
    Body(box);
    // The fall of 1.5 takes about 0.55 s, which leaves more than two seconds to settle.
    h.StepSeconds(3);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(h.log().Errors().empty());
}

// A write to the transform between steps must win over the pose the body had in the simulation,
// yet leave its velocity alone. Gravity is off so that y can be compared exactly.
TEST_F(PhysicsScene, SettingADynamicBodysTransformTeleportsIt) {
    GameObject* box = Make("Box", {0, 0, 0});
    Box(box);
    Rigidbody* rb = Body(box);
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 3});
    h.Step(1);
    box->transform()->SetPosition({10, 5, 0});
    h.Step(1);
    const Vector3 p = box->transform()->position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 5.0f, 1e-4f);
    // The teleport put z back to 0, so what is found here comes from the one step after it: 3 / 60
    // = 0.05.
    EXPECT_GT(p.z, 0.04f) << "keeps its velocity";
    EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-3f);
}

TEST_F(PhysicsScene, KinematicBodiesFollowTheirTransformsAndQueriesSeeItAtOnce) {
    GameObject* mover = Make("Mover", {0, 0, 0});
    Box(mover);
    Body(mover, true);
    h.Step(1);
    mover->transform()->SetPosition({0, 0, 8});
    // Same frame, no step in between.
    RaycastHit hit;
    // The ray starts where the box was before the move. Hitting its near face at 8 - 0.5 = 7.5
    // shows that the query used the new transform although no step had passed it on.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->gameObject(), mover);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    h.Step(10);
    EXPECT_TRUE(Near(mover->transform()->position(), Vector3{0, 0, 8}, 1e-6f)) << "gravity does not move it";
}

TEST_F(PhysicsScene, SwitchingKinematicKeepsThePoseAndTheVelocityRules) {
    Ground();
    GameObject* limb = Make("Limb", {0, 4, 0});
    Box(limb, {0.3f, 0.3f, 0.3f});
    Rigidbody* rb = Body(limb, true);
    // Kinematic: animated by its transform, stays where it is put.
    limb->transform()->SetPosition({1, 4, 0});
    limb->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    h.Step(5);
    EXPECT_TRUE(Near(limb->transform()->position(), Vector3{1, 4, 0}, 1e-6f));
    EXPECT_TRUE(Near(rb->velocity(), Vector3{}, 1e-6f));

    // Let go: falls from exactly that pose, starting at rest.
    rb->SetIsKinematic(false);
    // Checked before any step: the moves made through the transform while kinematic must not turn
    // into a launch speed on release.
    EXPECT_TRUE(Near(rb->velocity(), Vector3{}, 1e-6f));
    EXPECT_TRUE(Near(rb->position(), Vector3{1, 4, 0}, 1e-5f));
    EXPECT_TRUE(Near(rb->rotation(), Quaternion::Euler(0, 45, 0), 1e-4f));
    h.Step(20);
    const Vector3 falling = limb->transform()->position();
    // Twenty steps of free fall take it down by about 0.57, to roughly 3.43, well past this limit
    // and still far above the ground.
    EXPECT_LT(falling.y, 3.8f);
    EXPECT_NEAR(falling.x, 1.0f, 1e-3f);

    // Caught again: stops where it is and ignores velocity and forces.
    rb->SetIsKinematic(true);
    // Read after the switch, so the comparison below is with the pose at which the body was
    // caught.
    const Vector3 caught = limb->transform()->position();
    EXPECT_TRUE(Near(rb->velocity(), Vector3{}, 1e-6f));
    rb->SetVelocity({0, 10, 0});
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    h.Step(10);
    EXPECT_TRUE(Near(limb->transform()->position(), caught, 1e-5f));
}

TEST_F(PhysicsScene, ABodyThatStartsKinematicFallsOnceLetGo) {
    // A copy of a kinematic body is made kinematic from the start (as a loaded scene's bodies
    // are), unlike one switched after it was added; letting it go must make it move all the same.
    GameObject* original = Make("Brick", {0, 4, 0});
    Box(original, {0.3f, 0.3f, 0.3f});
    Body(original, true);
    GameObject* copy = Instantiate(original);
    // The copy stands in the same place as the original, which has to go so that the two do not
    // collide once the copy is let go.
    Object::Destroy(original);
    h.Step(30);
    Rigidbody* rb = copy->GetComponent<Rigidbody>();
    ASSERT_TRUE(rb->isKinematic());
    rb->SetIsKinematic(false);
    // The body has mass 1, so an impulse of 3 gives 3 units per second, and twenty steps carry it
    // about 1 along z. The sideways push shows that the freed body responds to forces as well as
    // to gravity.
    rb->AddForce({0, 0, 3}, ForceMode::Impulse);
    h.Step(20);
    EXPECT_LT(copy->transform()->position().y, 3.8f);
    EXPECT_GT(copy->transform()->position().z, 0.5f);
}

TEST_F(PhysicsScene, MovePositionDrivesAKinematicBodyThroughTheStep) {
    GameObject* mover = Make("Mover", {0, 0, 0});
    Box(mover);
    Rigidbody* rb = Body(mover, true);
    rb->MovePosition({0.5f, 0, 0});
    EXPECT_TRUE(Near(mover->transform()->position(), Vector3{}, 1e-6f))
        << "moves during the step, not before";
    h.Step(1);
    EXPECT_TRUE(Near(mover->transform()->position(), Vector3{0.5f, 0, 0}, 1e-5f));
    // The velocity of a driven kinematic body is derived from its move: 0.5 within one step of
    // 1/60 s makes 30 per second.
    EXPECT_NEAR(rb->velocity().x, 0.5f * 60.0f, 0.5f);
    // The target holds for a single step. With no new MovePosition the body stays put, and its
    // velocity must drop to zero rather than keep the last value.
    h.Step(1);
    EXPECT_TRUE(Near(rb->velocity(), Vector3{}, 1e-3f)) << "no move, no velocity";
}

TEST_F(PhysicsScene, CollidersOnChildrenFormOneCompoundBody) {
    Ground();
    GameObject* root = Make("Piece", {0, 2, 0});
    Rigidbody* rb = Body(root);
    GameObject* left = Make("Left", {-1, 2, 0}, root);
    GameObject* right = Make("Right", {1, 2, 0}, root);
    BoxCollider* l = Box(left, {0.5f, 0.5f, 0.5f});
    BoxCollider* r = Box(right, {0.5f, 0.5f, 0.5f});
    // The attachment is checked without a step in between: adding a collider below a rigid body
    // links them at once.
    EXPECT_EQ(l->attachedRigidbody(), rb);
    EXPECT_EQ(r->attachedRigidbody(), rb);
    // The two equal boxes at x = -1 and x = 1 balance at the root, which has no collider of its
    // own.
    EXPECT_TRUE(Near(rb->worldCenterOfMass(), Vector3{0, 2, 0}, 1e-4f));
    h.StepSeconds(3);
    // One rigid thing: the children keep their places under the root, which rests on them.
    EXPECT_NEAR(root->transform()->position().y, 0.25f, 0.03f);
    EXPECT_TRUE(Near(left->transform()->localPosition(), Vector3{-1, 0, 0}, 1e-5f));
    EXPECT_NEAR(right->transform()->position().y, 0.25f, 0.03f);

    // Without the rigid body the colliders are static ones.
    Object::DestroyImmediate(rb);
    EXPECT_EQ(l->attachedRigidbody(), nullptr);
    h.Step(1);
    RaycastHit hit;
    // Straight down onto the right box, which is now static where it came to rest. The hit must
    // name the collider but no rigid body.
    ASSERT_TRUE(Physics::Raycast(Vector3{1, 5, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, r);
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(PhysicsScene, AColliderAddedBeforeItsRigidBodyJoinsIt) {
    GameObject* root = Make("Root", {0, 5, 0});
    GameObject* child = Make("Child", {0, 5, 0}, root);
    BoxCollider* c = Box(child);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    Rigidbody* rb = Body(root);
    // Adding the body looks down the hierarchy and picks up a collider that was there first, so
    // the order in which components are added does not matter.
    EXPECT_EQ(c->attachedRigidbody(), rb);
    // A nearer body takes it over; removing that one gives it back.
    Rigidbody* inner = Body(child);
    EXPECT_EQ(c->attachedRigidbody(), inner);
    Object::DestroyImmediate(inner);
    h.Step(1);
    // The collider goes back to the next body up the hierarchy instead of turning static.
    EXPECT_EQ(c->attachedRigidbody(), rb);
    // Moving the collider's object out from under the body makes it static.
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsScene, ShapesFollowTheTransformScale) {
    GameObject* knife = Make("Knife", {0, 0, 0});
    BoxCollider* box = Box(knife, {1, 1, 1}, true);
    knife->transform()->SetLocalScale({0.05f, 2.0f, 0.4f});
    // Bounds are read without a step, so the new scale must already count. Extents are half sizes:
    // a unit box scaled by 0.05 along x gives 0.025.
    EXPECT_TRUE(Near(box->bounds().extents, Vector3{0.025f, 1.0f, 0.2f}, 1e-4f));
    // Growing every frame, as an ended blade does.
    for (int i = 1; i <= 3; ++i) {
        knife->transform()->SetLocalScale(knife->transform()->localScale() + Vector3{0.01f, 0.01f, 0.01f});
        h.Step(1);
    }
    // Three increments of 0.01 bring the scale to 0.08, 2.03 and 0.43, and half of each is the
    // extent. The shape must follow repeated small changes, not just the first.
    EXPECT_TRUE(Near(box->bounds().extents, Vector3{0.04f, 1.015f, 0.215f}, 1e-4f));
    GameObject* ball = Make("Ball", {5, 0, 0});
    auto* sphere = ball->AddComponent<SphereCollider>();
    ball->transform()->SetLocalScale({1, 3, 2});
    // A sphere cannot be stretched, so it takes the largest axis scale: 3 * 0.5 = 1.5 in every
    // direction.
    EXPECT_TRUE(Near(sphere->bounds().extents, Vector3{1.5f, 1.5f, 1.5f}, 1e-4f));
}

TEST_F(PhysicsScene, ABoxAddedToAMeshObjectFitsTheMeshBounds) {
    GameObject* piece = Make("Piece", {0, 0, 0});
    Mesh* mesh = h.engine().CreateAsset<Mesh>();
    const std::vector<Vector3> v = {{1, 0, 0}, {3, 0, 0}, {1, 2, 0}, {1, 0, 4}};
    const std::vector<uint32_t> t = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    piece->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    // The collider is added after the mesh is set, because its fit is taken when it is added. The
    // vertices span 1 to 3, 0 to 2 and 0 to 4, hence the centre (2, 1, 2) and size (2, 2, 4)
    // expected below.
    BoxCollider* box = piece->AddComponent<BoxCollider>();
    EXPECT_TRUE(Near(box->center(), Vector3{2, 1, 2}, 1e-5f));
    EXPECT_TRUE(Near(box->size(), Vector3{2, 2, 4}, 1e-5f));
    GameObject* plain = Make("Plain", {0, 0, 0});
    // With no mesh to fit, the box falls back to unit size.
    EXPECT_TRUE(Near(plain->AddComponent<BoxCollider>()->size(), Vector3{1, 1, 1}, 1e-6f));
}

TEST_F(PhysicsScene, AnExplosionPushesNearerBodiesHarder) {
    Physics::SetGravity({0, 0, 0});
    std::vector<Rigidbody*> bodies;
    for (float x : {2.0f, 4.0f, 7.0f, 12.0f}) {
        GameObject* go = Make("Piece", {x, 0, 0});
        Box(go);
        bodies.push_back(Body(go));
    }
    // Fall-off is linear to the nearest collider point, here the face 0.5 closer than the centre:
    // 1.5, 3.5 and 6.5 of 10 leave speeds of 17, 13 and 7 at mass 1. The last box is 11.5 away and
    // gets nothing.
    for (Rigidbody* rb : bodies) rb->AddExplosionForce(20, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    EXPECT_GT(bodies[0]->velocity().x, bodies[1]->velocity().x);
    EXPECT_GT(bodies[1]->velocity().x, bodies[2]->velocity().x);
    EXPECT_GT(bodies[2]->velocity().x, 0.0f);
    EXPECT_TRUE(Near(bodies[3]->velocity(), Vector3{}, 1e-6f)) << "outside the radius";
}

TEST_F(PhysicsScene, TimeScaleSlowsTheSimulation) {
    auto dropAfterOneSecond = [&](float scale) {
        GameObject* box = Make("Box", {0, 10, 0});
        Box(box);
        Body(box);
        Time::SetTimeScale(scale);
        h.StepSeconds(1.0);
        // The scale is global, so it is put back before the next run or another test can inherit
        // it.
        Time::SetTimeScale(1);
        const float drop = 10 - box->transform()->position().y;
        // Removed at once, so that the second box can start from the same spot without meeting the
        // first.
        Object::DestroyImmediate(box);
        return drop;
    };
    const float normal = dropAfterOneSecond(1.0f);
    const float slow = dropAfterOneSecond(0.5f);
    // Velocity is updated before position in each step, so sixty steps add up to about 4.99
    // instead of the exact 4.905. The tolerance leaves room for that.
    EXPECT_NEAR(normal, 0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(slow, 0.5f * 9.81f * 0.25f, 0.1f) << "half the time, a quarter of the fall";
}

TEST_F(PhysicsScene, FreezeConstraintsHoldAxes) {
    GameObject* go = Make("Box", {0, 5, 0});
    Box(go);
    Rigidbody* rb = Body(go);
    // The flags combine: y and all rotation are held while x stays free. The torque below would
    // spin the box if rotation were not frozen.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({2, 0, 0});
    rb->AddTorque({0, 5, 0}, ForceMode::Impulse);
    h.Step(30);
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 1e-4f);
    // Two units per second for half a second is about 1, so holding y has not slowed the free
    // axis.
    EXPECT_GT(go->transform()->position().x, 0.5f);
    EXPECT_TRUE(Near(go->transform()->rotation(), Quaternion::identity, 1e-5f));
    rb->SetConstraints(RigidbodyConstraints::None);
    h.Step(30);
    // Once released, gravity acts again from rest: thirty steps drop the box by about 1.27, to
    // roughly 3.7.
    EXPECT_LT(go->transform()->position().y, 4.5f);
}

TEST_F(PhysicsScene, BadValuesAreRefusedWithAnError) {
    GameObject* go = Make("Box", {0, 0, 0});
    Box(go);
    Rigidbody* rb = Body(go);
    rb->SetMass(-1);
    // A refused value leaves the previous one in place, here the mass of 1.
    EXPECT_EQ(rb->mass(), 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rb->AddForce({nan, 0, 0});
    rb->SetVelocity({0, nan, 0});
    h.Step(2);
    EXPECT_TRUE(std::isfinite(go->transform()->position().x));
    // One error for each refused call: the mass, the force and the velocity. An exact count also
    // shows that the two steps added none, since a NaN let into the body would spread through its
    // pose.
    EXPECT_EQ(h.log().Count(LogLevel::Error), 3u);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "mass must be positive"));
}

}  // namespace
}  // namespace engine::physics::test
