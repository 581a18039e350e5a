/*
 * Tests the blade an enemy throws: points are added to a line, the shot turns the line into a mesh
 * with a trigger collider, and the blade flies off and grows. Contacts are made by calling
 * OnTriggerEnter directly, so the hit tests do not depend on the flight reaching anything. A hit
 * on the player takes effect only after a short delay, which is why those tests step time before
 * they look.
 */
#include <gtest/gtest.h>

#include "blade/BladeFixture.h"
#include "blade/KnifeLight.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "props/Stay.h"

namespace blade_test {
namespace {

class EnemyBlade : public BladeFixture {
protected:
    void SetUp() override {
        BladeFixture::SetUp();
        owner = GameObject::Create("Swordsman")->AddComponent<game::RoleEntity>();
        owner->transform()->SetPosition({0, 1.3f, 8});
        GameObject* go = GameObject::Create("KnifeLightEnemy");
        go->transform()->SetParent(battle->transform(), false);
        GameObject* line = GameObject::Create("Line");
        line->transform()->SetParent(go->transform(), false);
        line->AddComponent<engine::LineRenderer>();
        GameObject* col = GameObject::Create("Collider");
        col->transform()->SetParent(go->transform(), false);
        col->AddComponent<engine::MeshFilter>();
        col->AddComponent<engine::MeshRenderer>();
        col->AddComponent<engine::MeshCollider>()->SetIsTrigger(true);
        // The blade comes after its children: nothing here hands it the line or the collider, yet
        // the tests read both from it, so it has to find them itself.
        blade = go->AddComponent<game::KnifeLight>();
        blade->host = owner->transform();
        h.Step();
    }
    void DrawAndShoot() {
        // A shallow arc of five points, lowest in the middle: y is 1.5 at both ends, 1.35 next to
        // them and 1.3 at x = 0.
        for (float x : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) blade->AddPoint({x, 1.3f + 0.2f * x * x, 7.5f});
        blade->Shoot({0, 0, -1});
    }
    game::RoleEntity* owner = nullptr;
    game::KnifeLight* blade = nullptr;
};

TEST_F(EnemyBlade, IsBakedIntoAMeshAndGetsAClosedStripColliderWhenShot) {
    DrawAndShoot();
    ASSERT_NE(blade->bakedMesh(), nullptr);
    EXPECT_EQ(blade->bakedMesh()->name(), "mesh");
    EXPECT_EQ(blade->bakedMesh()->transform()->parent(), blade->transform());
    EXPECT_GT(blade->bakedMesh()->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 0);
    EXPECT_FALSE(blade->lineRenderer->gameObject()->activeSelf());
    ASSERT_NE(blade->meshCollider()->sharedMesh(), nullptr);
    EXPECT_EQ(blade->meshCollider()->sharedMesh()->vertexCount(), 4 * 5);
    EXPECT_FALSE(blade->meshCollider()->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(blade->poses.empty());
    ASSERT_EQ(blade->lastPoses.size(), 5u);
    // Unlike the player's blade, this one keeps lastPoses in its own local space, so they must go
    // through the transform to compare with the world point that was added first.
    EXPECT_NEAR(
        (blade->transform()->TransformPoint(blade->lastPoses[0]) - Vector3{-1, 1.5f, 7.5f}).magnitude(), 0,
        1e-4f);
    const Vector3 at = blade->transform()->position();
    h.StepSeconds(0.5);
    // More than 2 units in half a second means an average speed above 4 units a second.
    EXPECT_LT(blade->transform()->position().z, at.z - 2) << "flies along its direction";
    EXPECT_GT(blade->transform()->localScale().x, 1.2f) << "and grows";
    EXPECT_GT(blade->flyingTime(), 0.4f);
    blade->AddPoint({0, 1, 7});
    h.Step();
    EXPECT_FALSE(blade->bakedMesh()) << "a new stroke drops the last shot's mesh";
}

TEST_F(EnemyBlade, KillsThePlayerItReachesUnlessItsOwnerDiedFirst) {
    // The round with the dying owner comes first, so the player is killed only in the last round.
    // Hp and the active state are set again each time, because the second round needs a living
    // owner.
    for (bool ownerDies : {true, false}) {
        player->SetHp(100);
        owner->SetHp(100);
        blade->gameObject()->SetActive(true);
        DrawAndShoot();
        blade->OnTriggerEnter(player->capsuleCollider());
        // The owner dies after the contact but before the delay is over, so the blade must look at
        // its owner when the damage falls due and not only at the touch.
        if (ownerDies) owner->ReceiveDeadlyDamage();
        h.StepSeconds(0.15);
        EXPECT_EQ(player->dead(), !ownerDies) << (ownerDies ? "owner died" : "owner alive");
        h.StepSeconds(0.3);
    }
}

TEST_F(EnemyBlade, OnlyAFlyingBladeHits) {
    blade->OnTriggerEnter(player->capsuleCollider());
    // Longer than the 0.15 s after which the kill shows in the test above, so a delayed hit would
    // be seen.
    h.StepSeconds(0.2);
    EXPECT_FALSE(player->dead());
}

TEST_F(EnemyBlade, KnocksAVoxelOutAndLetsItsParentFallAndStay) {
    GameObject* wall = GameObject::Create("Wall");
    GameObject* voxel = GameObject::Create("Voxel");
    voxel->transform()->SetParent(wall->transform(), false);
    voxel->SetLayer(engine::LayerMask::NameToLayer("Voxels"));
    auto* box = voxel->AddComponent<engine::BoxCollider>();
    DrawAndShoot();
    blade->OnTriggerEnter(box);
    EXPECT_FALSE(voxel->activeSelf());
    // The wall was created bare. The body, the collider and the Stay are put there by the hit
    // itself, and are there without another frame.
    ASSERT_NE(wall->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(wall->GetComponent<engine::Rigidbody>()->isKinematic());
    ASSERT_NE(wall->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(wall->GetComponent<engine::BoxCollider>()->size(), (Vector3{0.4f, 0.4f, 0.4f}));
    EXPECT_NE(wall->GetComponent<game::Stay>(), nullptr);
}

}  // namespace
}  // namespace blade_test
