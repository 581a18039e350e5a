/*
 * Sends the same rays at a turned and scaled box through both FlyPlaneCast and the physics world,
 * and requires the two to agree on hit or miss, on the hit point and, for the cast alone, on the
 * distance limit.
 */
#include <gtest/gtest.h>

#include "blade/FlyPlaneCast.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "harness/GameHarness.h"

using engine::Vector3;

namespace {

// The analytic cast must find what a ray cast against the plane's layer finds.
TEST(FlyPlaneCast, MeetsTheBoxWhereTheWorldRayCastDoes) {
    engine::test::Harness h(engine::test::GameHarnessOptions());
    engine::GameObject* parent = engine::GameObject::Create("Blade");
    parent->transform()->SetPosition({0.5f, 1, 6});
    parent->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    engine::GameObject* go = engine::GameObject::Create("FlyPlane");
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalEulerAngles({10, 25, 0});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({8, 6, 0.02f});
    box->SetCenter({0.3f, 0, 0});
    // A frame runs after the box is posed and before either query, so both work from the same
    // settled transforms.
    h.Step();
    const game::FlyPlaneCast cast(*box);
    const Vector3 origin{0, 2, -4};
    const Vector3 dirs[] = {{0, 0, 1},       {0.3f, -0.2f, 1}, {-0.4f, 0.25f, 1},
                            {0.9f, 0, 0.3f}, {0, 1, 0},        {0, 0, -1}};
    for (Vector3 d : dirs) {
        const engine::Ray ray(origin, d);
        engine::RaycastHit expected;
        const bool world = engine::Physics::Raycast(ray, expected, 100);
        Vector3 hit;
        const bool ours = cast.Cast(ray, 100, hit);
        ASSERT_EQ(ours, world) << d.x << " " << d.y << " " << d.z;
        if (ours) {
            // The box is 0.02 * 1.5 = 0.03 thick, so answering with its middle plane instead of
            // the face would be off by at least 0.015 and fail here.
            EXPECT_NEAR((hit - expected.point).magnitude(), 0, 1e-3f);
        }
    }
    Vector3 hit;
    // Along +z the plane is about 10 units from the origin, so a limit of 5 must turn a hit into a
    // miss.
    EXPECT_FALSE(cast.Cast(engine::Ray(origin, {0, 0, 1}), 5, hit)) << "beyond the distance";
}

}  // namespace
