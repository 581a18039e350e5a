/*
 * Checks that the obstacle test between two points works on the ground plane. A wall is built in a
 * physics-enabled harness, then pairs of points are run against it with the heights varied or the
 * layer mask changed. A blocked pair must also report where the wall was hit.
 */
#include <gtest/gtest.h>

#include "base/EngineFunctions.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/RaycastHit.h"
#include "harness/Harness.h"

using engine::Vector3;

namespace {

TEST(BlockCheck, AHorizontalRayAtHeightOneOverTheGroundDistance) {
    engine::test::HarnessOptions o;
    o.install = [](engine::Engine& e) { engine::InstallPhysics(e); };
    engine::test::Harness h(o);
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // The box is centred at (0,1,5) with size (4,2,1), so it spans x -2 to 2, y 0 to 2 and z 4.5
    // to 5.5. A ray at height one meets its middle, while x = 6 passes clear of it.
    wall->transform()->SetPosition(Vector3{0, 1, 5});
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3{4, 2, 1});
    h.Step();
    struct Case {
        Vector3 from, to;
        bool blocked;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, true},  {{0, 7, 0}, {0, -3, 10}, true},  // heights do not matter
        {{0, 0, 0}, {0, 0, 3}, false},                                   // stops before the wall
        {{6, 0, 0}, {6, 0, 10}, false},                                  // passes beside it
        {{0, 0, 0}, {0, 5, 0}, false},                                   // no horizontal distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        engine::RaycastHit hit;
        EXPECT_EQ(game::EngineFunctions::CheckBlockWithObj(c.from, c.to, hit, ~0), c.blocked);
        if (c.blocked) {
            // Travelling along +z, the ray meets the near face at 5 - 1/2 = 4.5.
            EXPECT_NEAR(hit.point.z, 4.5f, 1e-3);
        }
    }
    engine::RaycastHit hit;
    EXPECT_FALSE(
        game::EngineFunctions::CheckBlockWithObj({0, 0, 0}, {0, 0, 10}, hit, 1 << 9));  // other layer
}

}  // namespace
