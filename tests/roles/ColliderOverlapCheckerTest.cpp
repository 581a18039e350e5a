// The overlap checker: which colliders it lists, and that destroyed ones leave the list
// without an exit callback.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "harness/GameHarness.h"
#include "roles/ColliderOverlapChecker.h"

namespace {

using engine::GameObject;

class OverlapCheckerTest : public ::testing::Test {
protected:
    OverlapCheckerTest() : h(engine::test::GameHarnessOptions()) {}

    engine::BoxCollider* Box(const char* name, const char* layer, engine::Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(engine::LayerMask::NameToLayer(layer));
        go->transform()->SetPosition(position);
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return go->AddComponent<engine::BoxCollider>();
    }

    engine::test::Harness h;
};

TEST_F(OverlapCheckerTest, ListsTrackedLayersOnceAndForgetsDestroyedColliders) {
    GameObject* zone = GameObject::Create("Zone");
    zone->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* checker = zone->AddComponent<game::ColliderOverlapChecker>();
    checker->checkLayerMask.value = engine::LayerMask::GetMask({"Enemy"});
    // It gave itself a kinematic body so that trigger callbacks arrive.
    ASSERT_NE(zone->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(zone->GetComponent<engine::Rigidbody>()->isKinematic());

    engine::BoxCollider* enemy = Box("Enemy", "Enemy", {0, 0, 0});
    Box("Other", "Default", {0.2f, 0, 0});
    engine::BoxCollider* far = Box("Far", "Enemy", {10, 0, 0});
    h.Step(3);
    ASSERT_EQ(checker->overlapCollidersCount(), 1u);
    EXPECT_EQ(checker->overlapColliders()[0], enemy);

    // Entering twice (leaving and coming back) lists it once, after the ones already in.
    far->transform()->SetPosition({0, 0.1f, 0});
    h.Step(3);
    ASSERT_EQ(checker->overlapCollidersCount(), 2u);
    EXPECT_EQ(checker->overlapColliders()[1], far);
    far->transform()->SetPosition({10, 0, 0});
    h.Step(3);
    EXPECT_EQ(checker->overlapCollidersCount(), 1u);

    GameObject::Destroy(enemy->gameObject());
    h.Step(2);
    EXPECT_EQ(checker->overlapCollidersCount(), 0u);
}

}  // namespace
