/*
 * Checks three components that sit on a role: the switch between animated body and ragdoll, the
 * wrapper around the animator, and the forwarding of collider events. The objects are built by
 * hand under a harness that installs just physics and animation, with no complete character. The
 * components look for an animator or limbs among the children, so the hierarchy is put together
 * before the first step. Cases without animator or limbs check that calls then do nothing.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationInstall.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "harness/Harness.h"
#include "roles/ColliderTrigger.h"
#include "roles/RagdollCtrl.h"
#include "roles/ZRoleAnim.h"

using engine::GameObject;
using engine::Vector3;

namespace {

engine::test::HarnessOptions WithPhysicsAndAnimation() {
    engine::test::HarnessOptions o;
    // The callback receives the engine being set up, so both modules belong to that harness and
    // each test gets fresh ones.
    o.install = [](engine::Engine& e) {
        engine::InstallPhysics(e);
        engine::InstallAnimation(e);
    };
    return o;
}

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// Borrowed pointers; the game object owns both components.
struct Limb {
    engine::Rigidbody* body;
    engine::BoxCollider* box;
};

Limb AddLimb(GameObject* parent, const char* name, Vector3 at) {
    GameObject* go = Child(parent, name);
    // The position is local, so an arm added under the hips moves along with them.
    go->transform()->SetLocalPosition(at);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    auto* box = go->AddComponent<engine::BoxCollider>();
    return {rb, box};
}

TEST(RagdollCtrl, SwitchesTheLimbsButNeverThoseOnTheVoxelsLayer) {
    engine::test::Harness h(WithPhysicsAndAnimation());
    GameObject* role = GameObject::Create("Role");
    GameObject* model = Child(role, "Model");
    auto* animator = model->AddComponent<engine::Animator>();
    Limb hips = AddLimb(model, "Hips", {0, 1, 0});
    Limb arm = AddLimb(hips.body->gameObject(), "Arm", {0.4f, 0, 0});
    Limb voxel = AddLimb(model, "Voxel", {0, 2, 0});
    voxel.body->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Voxels"));
    // The voxel limb gets the animated settings by hand. ShowRagdoll would reverse both, so
    // finding them intact later proves that it was skipped and did not merely happen to match.
    voxel.body->SetIsKinematic(true);
    voxel.box->SetIsTrigger(true);

    auto* ragdoll = role->AddComponent<game::RagdollCtrl>();
    ragdoll->SetRigidsParent(model->transform());
    h.Step();  // animated from the start
    EXPECT_EQ(ragdoll->animator.get(), animator) << "the first animator among the children";
    // Three limbs hang below the model, but the one on the Voxels layer is not collected.
    EXPECT_EQ(ragdoll->rigids().size(), 2u);
    EXPECT_FALSE(ragdoll->showingRagdoll());
    for (Limb l : {hips, arm}) {
        EXPECT_TRUE(l.body->isKinematic());
        EXPECT_TRUE(l.box->isTrigger());
    }
    // The switch acts at once: the animator stops, the bodies become dynamic and the colliders
    // solid, all before another step.
    ragdoll->ShowRagdoll();
    EXPECT_TRUE(ragdoll->showingRagdoll());
    EXPECT_FALSE(animator->enabled());
    for (Limb l : {hips, arm}) {
        EXPECT_FALSE(l.body->isKinematic());
        EXPECT_FALSE(l.box->isTrigger());
    }
    EXPECT_TRUE(voxel.body->isKinematic());
    EXPECT_TRUE(voxel.box->isTrigger());
    const float before = hips.body->transform()->position().y;
    h.StepSeconds(0.5);
    // Half a second of free fall at 9.81 covers about 1.2 units, so a drop of 0.5 leaves room for
    // contacts and the joined hierarchy.
    EXPECT_LT(hips.body->transform()->position().y, before - 0.5f) << "the limbs fall from their pose";

    ragdoll->ShowNormal();
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(hips.body->isKinematic());
}

TEST(RagdollCtrl, WithoutAnimatorOrLimbsSwitchesNothingAndStaysQuiet) {
    engine::test::Harness h(WithPhysicsAndAnimation());
    auto* ragdoll = GameObject::Create("Bare")->AddComponent<game::RagdollCtrl>();
    // Starting without the animated pose is covered too, so the first step and both explicit
    // switches must cope with having nothing to switch.
    ragdoll->defaultShowNormal = false;
    h.Step();
    ragdoll->ShowRagdoll();
    ragdoll->ShowNormal();
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0u);
}

TEST(ZRoleAnim, DrivesTheFirstAnimatorBelowAndSetsOnlyDeclaredFloats) {
    engine::test::Harness h(WithPhysicsAndAnimation());
    GameObject* role = GameObject::Create("Role");
    GameObject* model = Child(role, "Model");
    auto* animator = model->AddComponent<engine::Animator>();
    // The controller supplies the parameters that the calls below may set; a float it does not
    // declare is dropped.
    animator->SetController(engine::Resources::Load<engine::AnimatorController>("Models/PlayerController"));
    auto* anim = role->AddComponent<game::ZRoleAnim>();
    h.Step();
    ASSERT_EQ(anim->animator(), animator);
    anim->SetAnimatorBool("Move", true);
    EXPECT_TRUE(animator->GetBool("Move"));
    anim->SetAnimatorTrigger("Win");
    // The trigger is read back through GetBool: true while set, false once reset.
    EXPECT_TRUE(animator->GetBool("Win"));
    anim->ResetAnimatorTrigger("Win");
    EXPECT_FALSE(animator->GetBool("Win"));
    // Clearing the log first makes the count below cover the undeclared float alone, which must
    // pass without a message and without creating the parameter.
    h.log().Clear();
    anim->SetAnimatorFloat("Angle", 30);  // not declared by the player's animator
    EXPECT_EQ(h.log().lines().size(), 0u);
    EXPECT_FALSE(animator->HasParameter("Angle"));
    anim->PlayAnim("");  // ignored
    anim->PlayAnim("Win", 0.5f);
    h.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Win"));
}

TEST(ZRoleAnim, WithoutAnimatorEveryCallIsSkipped) {
    // No step is run, so the calls must also hold up before the first frame. Reaching the last
    // check is part of the result.
    engine::test::Harness h(WithPhysicsAndAnimation());
    auto* anim = GameObject::Create("Statue")->AddComponent<game::ZRoleAnim>();
    anim->SetAnimatorBool("Move", true);
    anim->SetAnimatorTrigger("Hurt");
    anim->SetAnimatorFloat("Angle", 1);
    anim->PlayAnim("Idle", 0.2f);
    EXPECT_EQ(anim->animator(), nullptr);
}

class ColliderTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* host = GameObject::Create("Host");
        host->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // The sensor has a collider but no body of its own; the kinematic body sits on its parent.
        sensor = Child(host, "Sensor");
        sensor->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        trigger = sensor->AddComponent<game::ColliderTrigger>();
        ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({0, 0, -3});
        auto* rb = ball->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        // Without gravity and kinematic, the ball stays at z = -3 until a test moves it, so
        // contacts begin and end only where a test wants them.
        rb->SetIsKinematic(true);
        ballCol = ball->AddComponent<engine::SphereCollider>();
    }
    engine::test::Harness h{WithPhysicsAndAnimation()};
    GameObject* sensor = nullptr;
    GameObject* ball = nullptr;
    game::ColliderTrigger* trigger = nullptr;
    engine::Collider* ballCol = nullptr;
};

TEST_F(ColliderTriggerTest, ForwardsEnterStayAndExitOfItsOwnColliderWithTheOtherOne) {
    EXPECT_EQ(trigger->col(), sensor->GetComponent<engine::Collider>());
    int enters = 0, stays = 0, exits = 0;
    trigger->onTriggerEnter = [&](game::ColliderTrigger* t, engine::Collider* other) {
        EXPECT_EQ(t, trigger);
        EXPECT_EQ(other, ballCol);
        ++enters;
    };
    trigger->onTriggerStay = [&](game::ColliderTrigger*, engine::Collider*) { ++stays; };
    trigger->onTriggerExit = [&](game::ColliderTrigger*, engine::Collider* other) {
        EXPECT_EQ(other, ballCol);
        ++exits;
    };
    // At z = -3 nothing overlaps, which rules out an enter event caused by the set-up itself.
    h.Step(2);
    EXPECT_EQ(enters, 0);
    ball->transform()->SetPosition({0, 0, 0});
    h.Step(3);
    EXPECT_EQ(enters, 1);
    // The number of stay events depends on how many physics steps fall into three frames, so only
    // a minimum is checked, while enter and exit must come exactly once.
    EXPECT_GE(stays, 1);
    ball->transform()->SetPosition({0, 0, 3});
    h.Step(2);
    EXPECT_EQ(exits, 1);
}

TEST_F(ColliderTriggerTest, ForwardsCollisionsAndSurvivesACallbackThatDestroysItsObject) {
    // Collision callbacks need a solid collider and a moving body, so the trigger flag and the
    // kinematic flag of the set-up are undone. At 8 units a second the ball covers the 3 units in
    // 0.375 seconds, well within the 0.6 stepped.
    sensor->GetComponent<engine::Collider>()->SetIsTrigger(false);
    ball->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
    ball->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 8});
    engine::Collider* hit = nullptr;
    trigger->onCollisionEnter = [&](game::ColliderTrigger* t, engine::Collider* other) {
        // The captured variable is written first, since nothing captured may be touched once the
        // callback is cleared. t is still used after Destroy, which relies on the object staying
        // alive until the callback has returned.
        hit = other;
        engine::Object::Destroy(t->gameObject());
        t->onCollisionEnter = nullptr;  // replacing the callback from inside it is safe
    };
    h.StepSeconds(0.6);
    EXPECT_EQ(hit, ballCol);
}

}  // namespace
