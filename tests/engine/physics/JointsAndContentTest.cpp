// Joint components, ragdoll limbs, and the physics components in scene files and clones.
#include "SceneFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/math/MathTestUtil.h"
#include "engine/serialize/SceneLoader.h"

namespace engine::physics::test {
namespace {

using mathtest::Near;

// Checks joints by what they do to bodies over many steps, and the physics components by what
// survives loading and cloning. The joint tests hang bodies where only the joint can hold them,
// then cut, overload or animate them and compare positions. The content tests parse JSON, build
// the object with BuildTemplateObject, which collects problems in a LoadReport, and call
// ActivateTree before reading the components or stepping.
TEST_F(PhysicsScene, AFixedJointHoldsAHangingBodyUntilItIsDestroyed) {
    GameObject* hostage = Make("Hostage", {0, 5, 0});
    Box(hostage);
    Body(hostage);
    FixedJoint* joint = hostage->AddComponent<FixedJoint>();
    h.StepSeconds(1);
    EXPECT_TRUE(Near(hostage->transform()->position(), Vector3{0, 5, 0}, 1e-2f));
    Object::Destroy(joint);  // the cut releases it (at the end of the frame)
    h.Step(30);
    EXPECT_LT(hostage->transform()->position().y, 4.0f);
}

TEST_F(PhysicsScene, AJointHoldsALimbToAKinematicBoneAndBreaksUnderLoad) {
    GameObject* bone = Make("Bone", {0, 5, 0});
    Box(bone, {0.2f, 0.2f, 0.2f});
    Rigidbody* boneBody = Body(bone, true);
    // The limb reaches up to 4.5 and the bone down to 4.9, so they never touch at the start and
    // only the joint can carry the limb.
    GameObject* limb = Make("Limb", {0, 4, 0});
    Box(limb, {0.3f, 1, 0.3f});
    Rigidbody* limbBody = Body(limb);
    auto* joint = limb->AddComponent<FixedJoint>();
    joint->SetConnectedBody(boneBody);
    // The bone is animated; the limb follows it.
    for (int i = 1; i <= 30; ++i) {
        // After 30 steps of 0.01 the bone is at x = 0.3. The limb should be there too, still 1
        // below it; the tolerance of 0.05 leaves room for a few steps of lag.
        bone->transform()->SetPosition({i * 0.01f, 5, 0});
        h.Step(1);
    }
    EXPECT_TRUE(Near(limb->transform()->position(), Vector3{0.3f, 4, 0}, 5e-2f));
    EXPECT_TRUE(joint->boundInternal());

    // A pull far beyond the break force snaps it; the component goes away.
    joint->SetBreakForce(50);
    // The component is destroyed when the joint breaks, so a Ref is needed to observe that; the
    // raw pointer must not be used afterwards.
    Ref<FixedJoint> watched = joint;
    limbBody->AddForce({0, -500, 0}, ForceMode::Impulse);
    h.Step(2);
    EXPECT_FALSE(watched) << "a broken joint's component is destroyed";
    h.Step(30);
    EXPECT_LT(limb->transform()->position().y, 3.0f);
}

TEST_F(PhysicsScene, AJointWaitsForItsBodies) {
    GameObject* a = Make("A", {0, 5, 0});
    Box(a);
    auto* joint = a->AddComponent<FixedJoint>();  // before the rigid body, as a file may list them
    h.Step(1);
    EXPECT_FALSE(joint->boundInternal());
    Body(a);
    h.Step(30);
    EXPECT_TRUE(joint->boundInternal());
    // Free fall over those 30 steps would far exceed 0.01, so the joint has to bind as soon as the
    // body appears, not merely at some point.
    EXPECT_NEAR(a->transform()->position().y, 5.0f, 1e-2f);
}

TEST_F(PhysicsScene, RagdollLimbsSwitchFromKinematicTriggersToFallingSolids) {
    Ground();
    // Upper arm on a world pivot, forearm on the upper arm; animated (kinematic triggers) first.
    GameObject* upper = Make("Upper", {0, 3, 0});
    Box(upper, {0.2f, 1, 0.2f}, true);
    Rigidbody* ub = Body(upper, true);
    GameObject* fore = Make("Fore", {0, 2, 0}, upper);
    Box(fore, {0.2f, 1, 0.2f}, true);
    Rigidbody* fb = Body(fore, true);
    auto* shoulder = upper->AddComponent<CharacterJoint>();
    // The anchor is in local space: 3 + 0.5 puts the shoulder at y = 3.5. With no connected body
    // set, the joint hangs from the world.
    shoulder->SetAnchor({0, 0.5f, 0});
    auto* elbow = fore->AddComponent<CharacterJoint>();
    elbow->SetConnectedBody(ub);
    // The forearm's top, 2 + 0.5, meets the upper arm's lower end, 3 - 0.5, so the elbow starts at
    // y = 2.5 without any gap to pull shut.
    elbow->SetAnchor({0, 0.5f, 0});
    h.Step(5);
    EXPECT_TRUE(Near(fore->transform()->position(), Vector3{0, 2, 0}, 1e-5f));

    // Ragdoll on: dynamic and solid; the arm swings down from its pose, hanging at the shoulder.
    for (auto [rb, col] :
         {std::pair{ub, upper->GetComponent<Collider>()}, std::pair{fb, fore->GetComponent<Collider>()}}) {
        rb->SetIsKinematic(false);
        col->SetIsTrigger(false);
    }
    // The sideways push sets the arm swinging, so the joints are tested under motion and not just
    // under hanging weight.
    fb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    h.StepSeconds(2);
    // Both points are the elbow, worked out once from each limb; their distance is how far the
    // joint has come apart.
    const Vector3 elbowPos = fore->transform()->TransformPoint({0, 0.5f, 0});
    const Vector3 shoulderEnd = upper->transform()->TransformPoint({0, -0.5f, 0});
    EXPECT_LT(Vector3::Distance(elbowPos, shoulderEnd), 0.05f) << "the elbow holds";
    EXPECT_LT(Vector3::Distance(upper->transform()->TransformPoint({0, 0.5f, 0}), Vector3{0, 3.5f, 0}),
              0.05f);
}

TEST_F(PhysicsScene, PhysicsComponentsLoadFromAFileWithTheirFields) {
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "name": "Crate", "transform": {"position": [0, 4, 0]},
        "components": [
            {"type": "Rigidbody", "mass": 3, "drag": 0.5, "isKinematic": true, "constraints": 112},
            {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0], "isTrigger": true},
            {"type": "FixedJoint", "breakForce": 250}
        ],
        "children": [
            {"name": "Handle", "transform": {"position": [1, 0, 0]},
             "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 0},
                            {"type": "SphereCollider", "radius": 0.3, "enabled": false}]}
        ]
    })");
    LoadReport report;
    GameObject* crate = BuildTemplateObject(doc, SceneManager::Get().GetActiveScene(), "crate.json", report);
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors[0]);
    detail::ActivateTree(crate);
    auto* rb = crate->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->isTrigger());
    // The object's height of 4 plus the collider's own centre offset of 0.5 gives 4.5.
    EXPECT_TRUE(Near(box->bounds().center, Vector3{0, 4.5f, 0}, 1e-4f));
    EXPECT_EQ(crate->GetComponent<FixedJoint>()->breakForce(), 250.0f);
    GameObject* handle = crate->transform()->GetChild(0)->gameObject();
    // The handle has no rigid body, so its collider must find the one on its parent.
    EXPECT_EQ(handle->GetComponent<CapsuleCollider>()->attachedRigidbody(), rb);
    EXPECT_FALSE(handle->GetComponent<SphereCollider>()->enabled());

    // A clone carries everything over, an unbreakable joint included.
    crate->GetComponent<FixedJoint>()->SetBreakForce(Physics::Infinity);
    h.log().Clear();
    GameObject* copy = Instantiate(crate);
    ASSERT_NE(copy, nullptr);
    // Indexing [0] is fine here because the message is evaluated only when the check fails, and
    // then the list has an entry.
    EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors()[0];
    EXPECT_TRUE(std::isinf(copy->GetComponent<FixedJoint>()->breakForce()));
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass(), 3.0f);
    EXPECT_TRUE(Near(copy->GetComponent<BoxCollider>()->size(), Vector3{2, 1, 1}, 1e-6f));
    // The default direction is 1, so reading 0 proves the value was copied.
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->GetComponent<CapsuleCollider>()->direction(), 0);
}

TEST_F(PhysicsScene, BadPhysicsFieldsAreReportedAndKeepTheirDefaults) {
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "name": "Bad",
        "components": [
            {"type": "Rigidbody", "mass": -2, "constraints": 1},
            {"type": "CapsuleCollider", "direction": 7, "radius": "big"},
            {"type": "FixedJoint", "breakForce": -5}
        ]
    })");
    LoadReport report;
    GameObject* bad = BuildTemplateObject(doc, SceneManager::Get().GetActiveScene(), "bad.json", report);
    ASSERT_NE(bad, nullptr);
    // One error for each bad field: two on the body, two on the capsule, one on the joint. The
    // object is still built.
    EXPECT_EQ(report.errors.size(), 5u);
    for (const char* fragment : {"mass", "constraints", "direction", "radius", "breakForce"}) {
        bool found = false;
        for (const std::string& e : report.errors) found |= e.find(fragment) != std::string::npos;
        EXPECT_TRUE(found) << fragment;
    }
    detail::ActivateTree(bad);
    EXPECT_EQ(bad->GetComponent<Rigidbody>()->mass(), 1.0f);
    EXPECT_EQ(bad->GetComponent<CapsuleCollider>()->direction(), 1);
    EXPECT_EQ(bad->GetComponent<CapsuleCollider>()->radius(), 0.5f);
    EXPECT_TRUE(std::isinf(bad->GetComponent<FixedJoint>()->breakForce()));
    // Nothing is checked afterwards; the fallback values only have to get through the steps.
    h.Step(2);
}

}  // namespace
}  // namespace engine::physics::test
