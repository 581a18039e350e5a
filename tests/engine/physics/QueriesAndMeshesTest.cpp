// Physics queries through the components, and mesh colliders rebuilt every frame.
#include <cmath>

#include "SceneFixture.h"
#include "engine/core/ProjectSettings.h"
#include "engine/math/MathTestUtil.h"
#include "engine/render/Mesh.h"

namespace engine::physics::test {
namespace {

using mathtest::Near;

// The blade's collider mesh: a closed strip of boxes around the stroke points (8 vertices per
// segment end pair here is enough for a hull).
void BuildStrip(Mesh& mesh, const std::vector<Vector3>& points, float halfDepth) {
    std::vector<Vector3> verts;
    std::vector<uint32_t> tris;
    for (const Vector3& p : points)
        for (float dy : {-0.05f, 0.05f})
            for (float dz : {-halfDepth, halfDepth}) verts.push_back(p + Vector3{0, dy, dz});
    for (uint32_t i = 0; i + 4 < verts.size(); i += 4) {
        const uint32_t quad[] = {i, i + 4, i + 5, i, i + 5, i + 1};
        tris.insert(tris.end(), std::begin(quad), std::end(quad));
    }
    mesh.Clear();
    mesh.SetVertices(verts);
    mesh.SetTriangles(tris);
}

TEST_F(PhysicsScene, MasksSelectLayersAndTriggersCanBeIgnored) {
    const int ground = LayerMask::NameToLayer("Ground"), inetract = LayerMask::NameToLayer("Inetract");
    GameObject* surface = Make("Surface", {0, 0, 10});
    surface->SetLayer(inetract);
    Box(surface, {10, 10, 0.1f});
    GameObject* floor = Make("Floor", {0, 0, 5});
    floor->SetLayer(ground);
    Box(floor, {10, 10, 0.1f});
    GameObject* sensor = Make("Sensor", {0, 0, 2});
    Box(sensor, {10, 10, 0.1f}, true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{}, Vector3::forward, hit, 100, LayerMask::GetMask({"Inetract"})));
    EXPECT_EQ(hit.collider->gameObject(), surface);
    ASSERT_TRUE(Physics::Raycast(Vector3{}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->gameObject(), sensor) << "triggers are hit by default";
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3{}, Vector3::forward), hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), floor);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(Vector3{}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->gameObject(), floor);
    Physics::SetQueriesHitTriggers(true);
    EXPECT_FALSE(Physics::Raycast(Vector3{}, Vector3::forward, 100, LayerMask::GetMask({"Inetract"}) & 0));
    EXPECT_FALSE(Physics::Raycast(Vector3{}, Vector3::forward, hit, 9, LayerMask::GetMask({"Inetract"})))
        << "beyond the maximum distance";

    // A dying object moved to "Ignore Raycast" drops out of default queries at once.
    floor->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    ASSERT_TRUE(Physics::Raycast(Vector3{}, Vector3::forward, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), surface);

    const std::vector<RaycastHit> all =
        Physics::RaycastAll(Ray(Vector3{}, Vector3::forward), 100, Physics::AllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject(), sensor);
    EXPECT_EQ(all[2].collider->gameObject(), surface);
}

TEST_F(PhysicsScene, OverlapAndCheckQueries) {
    const int enemyLayer = LayerMask::NameToLayer("Enemy");
    std::vector<GameObject*> enemies;
    for (float x : {1.0f, 2.5f, 8.0f}) {
        GameObject* e = Make("Enemy", {x, 0, 0});
        e->SetLayer(enemyLayer);
        e->AddComponent<CapsuleCollider>();
        enemies.push_back(e);
    }
    GameObject* wall = Make("Wall", {0, 0, 1.5f});
    Box(wall);
    const std::vector<Collider*> near = Physics::OverlapSphere({0, 0, 0}, 3, LayerMask::GetMask({"Enemy"}));
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0]->gameObject(), enemies[0]);
    EXPECT_EQ(near[1]->gameObject(), enemies[1]);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3).size(), 3u) << "all layers by default";
    EXPECT_EQ(Physics::OverlapBox({8, 0, 0}, {0.1f, 0.1f, 0.1f}).size(), 1u);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 1.5f}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 5, 0}, 0.1f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3{-5, 0, 0}, 0.2f, Vector3::right, hit, 100,
                                    LayerMask::GetMask({"Enemy"})));
    EXPECT_EQ(hit.collider->gameObject(), enemies[0]);
    EXPECT_NEAR(hit.distance, 6.0f - 0.5f - 0.2f, 0.02f);  // from x = -5 to the capsule's side at 0.5
}

TEST_F(PhysicsScene, ARaycastHitsAMeshColliderRebuiltThisFrame) {
    // The blade: a kinematic body with a trigger mesh collider rebuilt from its points, and the
    // same frame's ray (as the next stroke sample would do) must see the new shape.
    GameObject* blade = Make("Blade", {0, 0, 0});
    Body(blade, true);
    auto* col = blade->AddComponent<MeshCollider>();
    col->SetIsTrigger(true);
    Mesh* mesh = h.engine().CreateAsset<Mesh>();
    mesh->MarkDynamic();
    std::vector<Vector3> points;
    for (int i = 0; i < 60; ++i) points.push_back({-10.0f + i * 0.05f, 0, 0});
    BuildStrip(*mesh, points, 0.2f);
    col->SetSharedMesh(mesh);
    EXPECT_TRUE(col->usesConvexHull());
    h.Step(1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3{1, 0, -5}, Vector3::forward, hit));

    // Next frame: the stroke moved onto the ray; the mesh is rebuilt in place and reassigned.
    for (Vector3& p : points) p.x += 10;
    BuildStrip(*mesh, points, 0.2f);
    col->SetSharedMesh(mesh);
    ASSERT_TRUE(Physics::Raycast(Vector3{1, 0, -5}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider, col);
    EXPECT_NEAR(hit.point.z, -0.2f, 0.02f);

    // The blade object itself moving this frame is seen too.
    blade->transform()->SetPosition({0, 3, 0});
    EXPECT_FALSE(Physics::Raycast(Vector3{1, 0, -5}, Vector3::forward, hit));
    ASSERT_TRUE(Physics::Raycast(Vector3{1, 3, -5}, Vector3::forward, hit));

    // A mesh that is only edited (not reassigned) is picked up before the next step.
    for (Vector3& p : points) p.y += 10;
    BuildStrip(*mesh, points, 0.2f);
    h.Step(1);
    EXPECT_TRUE(Physics::Raycast(Vector3{1, 13, -5}, Vector3::forward, hit));

    // No mesh: no collider.
    col->SetSharedMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast(Vector3{1, 13, -5}, Vector3::forward, hit));
    EXPECT_TRUE(Near(col->bounds().size(), Vector3{}, 1e-6f));
}

TEST_F(PhysicsScene, StaticMeshCollidersUseTheExactTriangles) {
    // An L-shaped floor: its convex hull would fill the inner corner, the triangles do not.
    Mesh* mesh = h.engine().CreateAsset<Mesh>();
    const std::vector<Vector3> v = {{0, 0, 0}, {0, 0, 2}, {1, 0, 2}, {1, 0, 0},
                                    {2, 0, 0}, {2, 0, 1}, {1, 0, 1}};
    const std::vector<uint32_t> t = {0, 1, 2, 0, 2, 3, 3, 6, 5, 3, 5, 4};
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    GameObject* floor = Make("Floor", {0, 0, 0});
    auto* col = floor->AddComponent<MeshCollider>();
    col->SetSharedMesh(mesh);
    EXPECT_FALSE(col->usesConvexHull());
    EXPECT_TRUE(Physics::Raycast(Vector3{0.5f, 5, 1.5f}, Vector3::down));
    EXPECT_TRUE(Physics::Raycast(Vector3{1.5f, 5, 0.5f}, Vector3::down));
    EXPECT_FALSE(Physics::Raycast(Vector3{1.5f, 5, 1.5f}, Vector3::down)) << "the inner corner is open";
    // With a rigid body the collider becomes its hull.
    Body(floor, true);
    EXPECT_TRUE(col->usesConvexHull());
    EXPECT_TRUE(Physics::Raycast(Vector3{1.5f, 5, 1.5f}, Vector3::down));
}

TEST_F(PhysicsScene, ClosestPointAndBounds) {
    GameObject* go = Make("Box", {1, 0, 0});
    BoxCollider* box = Box(go, {2, 2, 2});
    go->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    const Bounds b = box->bounds();
    EXPECT_TRUE(Near(b.center, Vector3{1, 0, 0}, 1e-4f));
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-3f);
    EXPECT_TRUE(Near(box->ClosestPoint({1, 0, 0.2f}), Vector3{1, 0, 0.2f}, 1e-5f)) << "inside";
    EXPECT_TRUE(Near(box->ClosestPoint({1, 5, 0}), Vector3{1, 1, 0}, 1e-4f));
    RaycastHit hit;
    EXPECT_TRUE(box->Raycast(Ray({1, 5, 0}, Vector3::down), hit, 10));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_FALSE(box->Raycast(Ray({5, 5, 0}, Vector3::down), hit, 10));
}

TEST(PhysicsNotInstalled, QueriesFindNothingAndCollidersStayInert) {
    engine::test::Harness bare;
    GameObject* go = GameObject::Create("Box");
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>()->AddForce({0, 10, 0});
    bare.Step(2);
    EXPECT_EQ(PhysicsSystem::Instance(), nullptr);
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, -5}, Vector3::forward));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    EXPECT_TRUE(Near(go->transform()->position(), Vector3{}, 1e-6f));
}

}  // namespace
}  // namespace engine::physics::test
