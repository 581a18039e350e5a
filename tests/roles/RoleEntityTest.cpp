/*
 * Checks a role's heading, health, movement and turning. The fixture builds a role whose small
 * state machine goes from idle to die through the any-state, and one frame is stepped so that idle
 * is entered before a test begins. Damage changes health at once, but the machine sees it on its
 * next update, so tests step before looking at the action.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Rigidbody.h"
#include "harness/GameHarness.h"
#include "roles/ActionStateDie.h"
#include "roles/ActionStateIdle.h"
#include "roles/Any2DieTransition.h"
#include "roles/AnyState.h"
#include "roles/PlayerActionFSM.h"
#include "roles/RagdollCtrl.h"
#include "roles/RoleEntity.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

TEST(RoleEntity, HeadingIsClockwiseFromPlusY) {
    struct Case {
        Vector2 dir;
        float degrees;
    };
    // Angles run clockwise and stay non-negative, so left is 270 and not -90. The zero vector has
    // no direction and gives 180, and a tiny x beside a y of 2 must still read as 0.
    const Case cases[] = {{{0, 1}, 0},  {{1, 0}, 90},   {{0, -1}, 180},  {{-1, 0}, 270}, {{0, 0}, 180},
                          {{1, 1}, 45}, {{1, -1}, 135}, {{-1, -1}, 225}, {{-1, 1}, 315}, {{1e-8f, 2}, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(game::RoleEntity::DirToRotateAngle(c.dir), c.degrees, 1e-3f)
            << c.dir.x << ", " << c.dir.y;
}

class RoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Grunt");
        go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        ragdoll = go->AddComponent<game::RagdollCtrl>();
        role = go->AddComponent<game::RoleEntity>();
        auto fsm = std::make_unique<game::PlayerActionFSM>(nullptr, role);
        auto* idle = fsm->Own(std::make_unique<game::ActionStateIdle>(fsm.get()));
        auto* die = fsm->Own(std::make_unique<game::ActionStateDie>(fsm.get()));
        fsm->anyState()->AddTransition(fsm->Own(std::make_unique<game::Any2DieTransition>(die)));
        fsm->SetDefaultState(idle);
        // The machine is moved into the role, so fsm is empty afterwards; states and transitions
        // have to be registered before this.
        role->SetPlayerActionFSM(std::move(fsm));
        h.Step();
    }
    // Declared first, the harness exists before SetUp creates objects and outlives the pointers
    // below.
    engine::test::Harness h{engine::test::GameHarnessOptions()};
    game::RoleEntity* role = nullptr;
    game::RagdollCtrl* ragdoll = nullptr;
};

TEST_F(RoleTest, DamageGoesBelowZeroAndTheMachineTakesTheRoleToItsDeath) {
    EXPECT_EQ(role->hp(), 100);
    EXPECT_EQ(role->ragdollCtrl(), ragdoll);
    role->ReceiveDamage(40);
    h.Step();
    EXPECT_FALSE(role->dead());
    EXPECT_EQ(role->curActionStr, "ActionStateIdle");
    role->ReceiveDamage(90);
    // 100 - 40 - 90 = -30: health is not clamped at zero.
    EXPECT_EQ(role->hp(), -30);
    EXPECT_TRUE(role->dead());
    h.Step();
    EXPECT_EQ(role->curActionStr, "ActionStateDie");
    EXPECT_EQ(role->gameObject()->layer(), engine::LayerMask::NameToLayer("Ignore Raycast"));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Grunt die begin  :"));
}

TEST_F(RoleTest, DeadlyDamageIsLoggedAndShowDieGoSwitchesTheRagdoll) {
    role->ReceiveDeadlyDamage();
    EXPECT_EQ(role->hp(), 0);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Grunt ReceiveDeadlyDamage"));
    role->ShowDieGo();
    EXPECT_TRUE(ragdoll->showingRagdoll());
    role->ShowNormalGo();
    EXPECT_FALSE(ragdoll->showingRagdoll());
}

TEST_F(RoleTest, MovesWithItsCommandKeepingItsFallAndStopsDead) {
    role->SetMoveVec({3, 0, 4});
    role->Rigidbody()->SetVelocity({0, -2, 0});
    h.Step(3);
    const Vector3 v = role->Rigidbody()->velocity();
    // The command {3, 0, 4} has length 5, so its direction is 0.6 and 0.8, and the role moves at
    // its speed of 3 whatever the length. Gravity is off, so a y of -2 means the vertical speed
    // was left alone.
    EXPECT_NEAR(v.x, 0.6f * 3, 1e-3f);
    EXPECT_NEAR(v.z, 0.8f * 3, 1e-3f);
    EXPECT_NEAR(v.y, -2, 1e-3f);
    role->StopMove();
    // StopMove works without another step and clears the vertical speed too.
    EXPECT_EQ(role->ctrlMoveVec(), Vector3::zero);
    EXPECT_EQ(role->Rigidbody()->velocity(), Vector3::zero);
}

TEST_F(RoleTest, FocusToTurnsAboutTheVerticalAndIgnoresItsOwnPosition) {
    // A point straight above has no horizontal offset to turn towards, so the rotation stays as it
    // was.
    role->FocusTo(role->transform()->position() + Vector3{0, 5, 0}, false);
    EXPECT_NEAR(engine::Quaternion::Angle(role->transform()->rotation(), engine::Quaternion::identity), 0,
                1e-3f);
    role->FocusTo({4, 2, 0}, false);
    EXPECT_NEAR((role->transform()->forward() - Vector3{1, 0, 0}).magnitude(), 0, 1e-4f);
    // Height is left out: from the origin, 4 and 3 on the ground give 5 despite the 9 in y.
    EXPECT_NEAR(role->GetDistance({4, 9, 3}), 5, 1e-4f);
}

}  // namespace
