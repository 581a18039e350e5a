/*
 * Feeds points to a line renderer and reads the strip back from the mesh filter on the same
 * object. Points arrive one at a time through AddPoint or as a whole list with a width through
 * SetPoses, and both end in the filter's shared mesh, which the tests compare by counts, vertices
 * and identity. A frame has to pass before the first points are given, because the renderer's
 * start empties the filter.
 */
#include <gtest/gtest.h>

#include "blade/ZLineRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "harness/Harness.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class LineRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = GameObject::Create("Strip");
        // Off the origin, so that vertices left in world space would differ from vertices relative
        // to the object.
        go->transform()->SetPosition({1, 0, 0});
        filter = go->AddComponent<engine::MeshFilter>();
        line = go->AddComponent<game::ZLineRenderer>();
    }
    engine::test::Harness h;
    GameObject* go = nullptr;
    engine::MeshFilter* filter = nullptr;
    game::ZLineRenderer* line = nullptr;
};

TEST_F(LineRendererTest, DrawsTheStrokeInItsOwnFilterRelativeToItself) {
    h.Step();
    // A lone point added this way is a stroke just begun and stays silent, while a one-point list
    // given to SetPoses is logged as an error.
    line->AddPoint({1, 0, 0});
    EXPECT_EQ(filter->sharedMesh(), nullptr) << "one point is no strip yet";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0u) << "nor an error";
    line->AddPoint({2, 0, 0});
    line->AddPoint({3, 1, 0});
    engine::Mesh* mesh = filter->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, line->mesh());
    // Two vertices a point make 6 for three points. Each of the two segments takes two triangles,
    // so 2 x 2 x 3 = 12 indices.
    EXPECT_EQ(mesh->vertexCount(), 6);
    EXPECT_EQ(mesh->indexCount(), 12u);
    EXPECT_EQ(mesh->uv().size(), 6u);
    EXPECT_EQ(mesh->normals().size(), 6u);
    // The first point is the object's own position: its two vertices straddle the origin.
    EXPECT_NEAR(((mesh->vertices()[0] + mesh->vertices()[1]) / 2.0f).magnitude(), 0, 1e-5f);
}

TEST_F(LineRendererTest, RedrawsInTheSameMeshAndANewStrokeDropsIt) {
    h.Step();
    line->AddPoint({0, 0, 0});
    line->AddPoint({1, 0, 0});
    // Held as a Ref and not a raw pointer, so that it can still be tested after the mesh is
    // destroyed.
    engine::Ref<engine::Mesh> first = filter->sharedMesh();
    line->SetPoses({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 0.5f);
    EXPECT_EQ(filter->sharedMesh(), first.get());
    EXPECT_EQ(first->vertexCount(), 8);
    line->BeginNewRender();
    EXPECT_TRUE(line->poses().empty());
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    h.Step();
    EXPECT_FALSE(first) << "the old strip is destroyed";
}

// A strip redrawn in place is the strip drawn afresh: whether the point count stayed (the
// blade in flight keeps its triangles then) or changed.
TEST_F(LineRendererTest, ARedrawnStripEqualsOneDrawnAfresh) {
    const std::vector<Vector3> first{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    // Against the first list's 4 points these have 4, 3 and 6: the same count, a shrinking strip
    // and a growing one.
    const std::vector<std::vector<Vector3>> seconds{
        {{0, 1, 0}, {1, 3, 0}, {3, 2, 0}, {5, 4, 0}},
        {{0, 0, 0}, {2, 2, 0}, {4, 1, 0}},
        {{0, 0, 0}, {1, 2, 0}, {2, 3, 0}, {3, 1, 0}, {4, 0, 0}, {5, 2, 0}},
    };
    h.Step();
    for (const auto& second : seconds) {
        line->SetPoses(first, 0.3f);
        // The width changes along with the points, so data kept from the first drawing would show
        // in the comparison.
        line->SetPoses(second, 0.45f);
        engine::Mesh* redrawn = filter->sharedMesh();
        ASSERT_NE(redrawn, nullptr);

        GameObject* other = GameObject::Create("Fresh");
        // Vertices are relative to the object, so equal ones need both objects at the same
        // position.
        other->transform()->SetPosition(go->transform()->position());
        auto* otherFilter = other->AddComponent<engine::MeshFilter>();
        auto* fresh = other->AddComponent<game::ZLineRenderer>();
        // The new renderer needs its own first frame before it is given points.
        h.Step();
        fresh->SetPoses(second, 0.45f);
        const engine::Mesh* want = otherFilter->sharedMesh();
        ASSERT_NE(want, nullptr);
        SCOPED_TRACE(second.size());
        EXPECT_EQ(redrawn->vertices(), want->vertices());
        EXPECT_EQ(redrawn->triangles(), want->triangles());
        EXPECT_EQ(redrawn->uv(), want->uv());
        EXPECT_EQ(redrawn->normals(), want->normals());
        EXPECT_EQ(redrawn->bounds().center, want->bounds().center);
        EXPECT_EQ(redrawn->bounds().extents, want->bounds().extents);
        GameObject::Destroy(other);
    }
}

TEST_F(LineRendererTest, APointListTooShortToDrawIsLoggedAndShowsNothing) {
    h.Step();
    // A strip is drawn first, so the empty filter below shows that the short list removed it.
    line->SetPoses({{0, 0, 0}, {1, 0, 0}}, 0.3f);
    ASSERT_NE(filter->sharedMesh(), nullptr);
    line->SetPoses({{0, 0, 0}}, 0.3f);
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "points count:1"));
}

TEST_F(LineRendererTest, StartsWithoutWhatTheTemplateShowed) {
    engine::Mesh* placeholder = engine::Engine::Get().CreateAsset<engine::Mesh>();
    filter->SetSharedMesh(placeholder);
    h.Step();
    EXPECT_EQ(filter->sharedMesh(), nullptr);
}

TEST_F(LineRendererTest, ThickensWithTheWidthItIsGiven) {
    h.Step();
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    line->SetPoses(points, 0.3f);
    // Vertices 2 and 3 are the pair at the middle point. The line is straight there, so their
    // distance follows the width alone, and 0.6 against 0.3 must double it.
    const float thin =
        (filter->sharedMesh()->vertices()[2] - filter->sharedMesh()->vertices()[3]).magnitude();
    line->SetPoses(points, 0.6f);
    const float thick =
        (filter->sharedMesh()->vertices()[2] - filter->sharedMesh()->vertices()[3]).magnitude();
    EXPECT_NEAR(thick, 2 * thin, 1e-5f);
}

}  // namespace
