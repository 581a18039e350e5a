// The camera-facing strip: it faces the camera it is baked for, follows the width curve and
// the colours, and keeps to the line's space.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTestUtil.h"

namespace engine::test {
namespace {

// Leaves widths, colours and space at the component's defaults; a test that depends on them sets
// them afterwards.
LineRenderer* MakeLine(std::vector<Vector3> points) {
    LineRenderer* l = GameObject::Create("Line")->AddComponent<LineRenderer>();
    l->SetPositions(points);
    return l;
}

TEST(LineRendererTest, BakedStripFacesTheCameraFromAnySide) {
    Harness h(HeadlessRender());
    LineRenderer* line = MakeLine({{-2, 0, 0}, {0, 1, 0}, {2, 0, 0}});
    struct View {
        const char* name;
        Vector3 position;
        Vector3 lookAt;
    };
    const View views[] = {{"front", {0, 0, -10}, {0, 0, 0}},
                          {"behind", {0, 0, 10}, {0, 0, 0}},
                          {"above", {0, 10, -1}, {0, 0, 0}},
                          {"oblique", {6, 4, -6}, {0, 0.5f, 0}}};
    Camera* cam = MakeCamera("Cam", 0);
    Mesh baked;
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        cam->transform()->SetPosition(v.position);
        cam->transform()->LookAt(v.lookAt);
        line->BakeMesh(&baked, cam);
        // Each of the three points gives two vertices, and each of the two segments gives two
        // triangles, or six indices.
        ASSERT_EQ(baked.vertexCount(), 6);
        ASSERT_EQ(baked.GetIndices(0).size(), 12u);
        Mesh faces;
        // The normals are worked out again on a copy, because doing it on the baked mesh would
        // overwrite the stored normals that are checked separately below.
        faces.CopyFrom(baked);
        faces.RecalculateNormals();  // from the winding
        for (int i = 0; i < baked.vertexCount(); ++i) {
            const Vector3 toCam = (v.position - baked.vertices()[size_t(i)]).normalized();
            // A dot product above 0.2 allows up to about 78 degrees between the normal and the
            // camera, which leaves room for slanted views and for the bend at the middle point.
            EXPECT_GT(Vector3::Dot(faces.normals()[size_t(i)], toCam), 0.2f)
                << "vertex " << i << " is wound away";
            EXPECT_GT(Vector3::Dot(baked.normals()[size_t(i)], toCam), 0.2f) << "normal " << i;
        }
    }
}

TEST(LineRendererTest, WidthFollowsTheCurveOverTheLengthAndColoursBlend) {
    Harness h(HeadlessRender());
    // Uneven spacing: the curve runs over distance, not over point index.
    LineRenderer* line = MakeLine({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    line->widthMultiplier = 2;
    line->widthCurve = AnimationCurve::Linear(0, 0.1f, 1, 0.5f);
    line->startColor = Color::black;
    line->endColor = Color::white;
    Camera* cam = MakeCamera("Cam", 0, {2, 0, -10});
    Mesh baked;
    line->BakeMesh(&baked, cam);
    const auto& v = baked.vertices();
    // The line is 4 long and its middle point lies 1 along, a quarter of the way. The curve gives
    // 0.1 + 0.4 * 0.25 = 0.2 there, and the multiplier makes it 0.4. Going by point index would
    // give 0.6.
    const float expected[] = {0.2f, 2 * (0.1f + 0.4f * 0.25f), 1.0f};
    // Vertices 2i and 2i + 1 sit on opposite sides of point i, so the distance between them is the
    // width there. The odd one carries v = 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR((v[size_t(2 * i)] - v[size_t(2 * i + 1)]).magnitude(), expected[i], 1e-3f)
            << "point " << i;
        EXPECT_NEAR(baked.uv()[size_t(2 * i + 1)].y, 1.0f, 1e-6f);
    }
    EXPECT_NEAR(baked.colors()[2].r, 0.25f, 1e-3f);
    EXPECT_NEAR(baked.uv()[2].x, 0.25f, 1e-5f) << "u runs along the length";

    line->widthCurve = AnimationCurve();  // no curve: start and end widths
    line->startWidth = 1;
    line->endWidth = 3;
    line->widthMultiplier = 1;
    line->BakeMesh(&baked, cam);
    // Vertices 4 and 5 belong to the last point, where the width is endWidth times a multiplier of
    // 1.
    EXPECT_NEAR((baked.vertices()[4] - baked.vertices()[5]).magnitude(), 3.0f, 1e-3f);
}

TEST(LineRendererTest, LocalLinesBakeInLocalSpaceUnlessAskedForTheTransform) {
    Harness h(HeadlessRender());
    LineRenderer* line = MakeLine({{0, 0, 0}, {1, 0, 0}});
    line->useWorldSpace = false;
    line->transform()->SetPosition({10, 0, 0});
    Camera* cam = MakeCamera("Cam", 0, {10, 0, -10});
    Mesh baked;
    // The points centre on x 0.5 and the object stands at x 10. The last argument decides whether
    // the object's position is added, giving 0.5 without it and 10.5 with it.
    line->BakeMesh(&baked, cam, false);
    EXPECT_NEAR(baked.bounds().center.x, 0.5f, 1e-4f);
    line->BakeMesh(&baked, cam, true);
    EXPECT_NEAR(baked.bounds().center.x, 10.5f, 1e-4f);
    line->useWorldSpace = true;
    line->BakeMesh(&baked, cam, false);
    EXPECT_NEAR(baked.bounds().center.x, 0.5f, 1e-4f) << "world-space points are where they are";
}

TEST(LineRendererTest, DegenerateLinesAndBadIndicesAreHandled) {
    Harness h(HeadlessRender());
    Camera* cam = MakeCamera("Cam", 0);
    Mesh baked;
    LineRenderer* line = MakeLine({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    line->BakeMesh(&baked, cam);
    EXPECT_EQ(baked.vertexCount(), 0) << "repeated points make no strip";
    // Looking straight down the line: the strip keeps a valid side instead of collapsing.
    line->SetPositions(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {0, 1, 2}});
    // From here the first segment points straight away from the camera. The cross product of its
    // direction and the view direction is zero, so it gives no side to widen the strip towards.
    cam->transform()->SetPosition({0, 0, -10});
    line->BakeMesh(&baked, cam);
    for (const Vector3& p : baked.vertices())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Three points allow the indices 0 to 2. A write past them is logged and does not lengthen the
    // line.
    line->SetPosition(7, {0, 0, 0});
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "out of bounds"));
    EXPECT_EQ(line->positionCount(), 3);
}

TEST(LineRendererTest, DrawsEveryFrameFacingEachCamera) {
    Harness h(RecordingRender());
    LineRenderer* line = MakeLine({{-1, 0, 0}, {1, 0, 0}});
    line->SetSharedMaterial(h.engine().CreateAsset<Material>(Shader::Find("Glow/Additive")));
    MakeCamera("A", 0, {0, 0, -10});
    // The view goes straight down, parallel to the usual up direction, so forward is passed as the
    // up vector to settle the camera's roll.
    MakeCamera("B", 1, {0, 10, 0})->transform()->LookAt(Vector3::zero, Vector3::forward);
    h.Step();
    const auto& draws = Renderer(h).device().frameDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws[0].mesh, draws[1].mesh) << "each camera gets its own strip";
    // From A the strip spreads along y, from B along z.
    EXPECT_GT(draws[0].mesh->bounds().size().y, 0.05f);
    EXPECT_GT(draws[1].mesh->bounds().size().z, 0.05f);
}

}  // namespace
}  // namespace engine::test
