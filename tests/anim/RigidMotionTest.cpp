/*
 * Runs ZTranslateAnim in its rigid body mode, where it moves an object through the physics engine.
 * The fixture puts the Rigidbody on a child of the mover's object, so SetIsRigidBody has to search
 * downwards to find it. The last test has no body at all and expects a log line.
 */
#include <gtest/gtest.h>

#include "anim/ZTranslateAnim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/Rigidbody.h"
#include "harness/Harness.h"

using engine::GameObject;
using engine::Vector3;

namespace {

engine::test::HarnessOptions WithPhysics() {
    engine::test::HarnessOptions o;
    // Physics is added through the harness's install hook, as the engine needs it in place before
    // a body can be simulated.
    o.install = [](engine::Engine& e) { engine::InstallPhysics(e); };
    return o;
}

class RigidMover : public ::testing::Test {
protected:
    void SetUp() override {
        body = GameObject::Create("Body");
        GameObject* child = GameObject::Create("Physics");
        child->transform()->SetParent(body->transform());
        rb = child->AddComponent<engine::Rigidbody>();
        mover = body->AddComponent<game::ZTranslateAnim>();
    }
    engine::test::Harness h{WithPhysics()};
    GameObject* body = nullptr;
    engine::Rigidbody* rb = nullptr;
    game::ZTranslateAnim* mover = nullptr;
};

TEST_F(RigidMover, FindsTheBodyAmongTheChildrenAndPushesItKeepingItsFall) {
    mover->SetIsRigidBody(true);
    ASSERT_EQ(mover->rigidBody(), rb);
    h.Step();
    mover->AddContinuesForce(game::Force(Vector3{1, 0, 0}, 4));
    h.StepSeconds(0.5);
    const Vector3 v = rb->velocity();
    // The mover sets the sideways speed and must leave the vertical part alone, or the body would
    // stop falling.
    EXPECT_NEAR(v.x, 4, 1e-3);
    EXPECT_LT(v.y, -1);  // gravity still acts
}

TEST_F(RigidMover, MoveToPlacesTheBodyOnTheTarget) {
    // With gravity on, the body would sink away from the target once it arrived.
    rb->SetUseGravity(false);
    mover->SetIsRigidBody(true);
    h.Step();
    mover->MoveTo(Vector3{0, 0, 3}, 0.5f, nullptr);
    h.StepSeconds(0.6);
    EXPECT_FALSE(mover->moveToTarget);
    EXPECT_NEAR((rb->position() - Vector3{0, 0, 3}).magnitude(), 0, 1e-4);
}

TEST(RigidMoverWithoutBody, ForcesLogTheMissingBody) {
    engine::test::Harness h(WithPhysics());
    auto* mover = GameObject::Create("Lonely")->AddComponent<game::ZTranslateAnim>();
    mover->SetIsRigidBody(true);
    h.Step();
    mover->AddMomentaryForce(game::Force(Vector3{1, 0, 0}, 2));
    // The missing body is reported when the force is applied, so some frames have to pass.
    h.Step(3);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "rigidbody null :Lonely"));
}

}  // namespace
