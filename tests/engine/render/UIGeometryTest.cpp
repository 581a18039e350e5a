// Quads for the UI: 9-slice corners keep their size, fills cover the asked-for share.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/UIGeometry.h"

namespace engine {
namespace {

float Area(const UIMeshBuilder& b) {
    float a = 0;
    for (size_t k = 0; k + 2 < b.indices.size(); k += 3) {
        const Vector3 p = b.positions[b.indices[k]], q = b.positions[b.indices[k + 1]],
                      r = b.positions[b.indices[k + 2]];
        a += Vector3::Cross(q - p, r - p).magnitude() * 0.5f;
    }
    return a;
}

// Every triangle faces the viewer (-Z), so UI survives back-face culling too.
bool AllFaceTheViewer(const UIMeshBuilder& b) {
    for (size_t k = 0; k + 2 < b.indices.size(); k += 3) {
        const Vector3 p = b.positions[b.indices[k]], q = b.positions[b.indices[k + 1]],
                      r = b.positions[b.indices[k + 2]];
        const Vector3 n = Vector3::Cross(q - p, r - p);
        if (n.sqrMagnitude() > 1e-12f && n.z >= 0) return false;
    }
    return true;
}

TEST(UIGeometryTest, SlicedImageKeepsCornersAndStretchesTheMiddle) {
    UIMeshBuilder b;
    // A 64 px sprite with 20 px borders, drawn at one unit per pixel into 300 x 100.
    AddSlicedImage(b, {10, 20, 300, 100}, {0, 0, 1, 1}, {20, 20, 20, 20}, {64, 64}, 1.0f, Color::white);
    ASSERT_EQ(b.vertexCount(), 36u) << "nine quads";
    EXPECT_NEAR(Area(b), 300 * 100, 1e-2f);
    EXPECT_TRUE(AllFaceTheViewer(b));
    // The bottom-left quad is the corner: 20 x 20 units, uv 0..20/64.
    EXPECT_TRUE(Approximately(b.positions[2], {30, 40, 0}, 1e-4f));
    EXPECT_NEAR(b.uvs[2].x, 20.0f / 64.0f, 1e-6f);
    EXPECT_NEAR(b.uvs[2].y, 20.0f / 64.0f, 1e-6f);

    b.Clear();
    AddSlicedImage(b, {0, 0, 300, 100}, {0, 0, 1, 1}, {20, 20, 20, 20}, {64, 64}, 1.0f, Color::white, false);
    EXPECT_EQ(b.vertexCount(), 32u) << "no centre";
    EXPECT_NEAR(Area(b), 300 * 100 - 260 * 60, 1e-2f);

    // Smaller than both borders: they shrink together and still cover the rect.
    b.Clear();
    AddSlicedImage(b, {0, 0, 30, 100}, {0, 0, 1, 1}, {20, 20, 40, 20}, {64, 64}, 1.0f, Color::white);
    EXPECT_NEAR(Area(b), 30 * 100, 1e-2f);
    EXPECT_NEAR(b.positions[2].x, 10.0f, 1e-4f) << "left border 20 of 60 scaled to the 30 available";
}

// Radial fills turn by angle; on a square, the amounts below give the same share of area.
TEST(UIGeometryTest, FilledImagesCoverTheirShare) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount, share;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, 0.3f},    {FillMethod::Horizontal, 1, true, 0.75f, 0.75f},
        {FillMethod::Vertical, 0, true, 0.5f, 0.5f},      {FillMethod::Radial360, 0, true, 0.25f, 0.25f},
        {FillMethod::Radial360, 2, false, 0.5f, 0.5f},    {FillMethod::Radial360, 1, true, 1.0f, 1.0f},
        {FillMethod::Radial360, 3, true, 0.125f, 0.125f}, {FillMethod::Radial90, 0, true, 0.5f, 0.5f},
        {FillMethod::Radial90, 2, false, 1.0f, 1.0f},     {FillMethod::Radial180, 0, true, 0.5f, 0.5f},
        {FillMethod::Radial180, 1, false, 0.5f, 0.5f},    {FillMethod::Horizontal, 0, true, 0.0f, 0.0f},
        {FillMethod::Vertical, 1, true, 1.7f, 1.0f},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << " origin " << c.origin << " amount " << c.amount);
        UIMeshBuilder b;
        AddFilledImage(b, {0, 0, 100, 100}, {0, 0, 1, 1}, c.method, c.origin, c.amount, c.clockwise,
                       Color::white);
        EXPECT_NEAR(Area(b), 100 * 100 * c.share, 1.0f);
        EXPECT_TRUE(AllFaceTheViewer(b));
        for (size_t i = 0; i < b.positions.size(); ++i) {
            // Texture coordinates follow position, so the image is cut, not squeezed.
            EXPECT_NEAR(b.uvs[i].x, b.positions[i].x / 100, 1e-4f);
            EXPECT_NEAR(b.uvs[i].y, b.positions[i].y / 100, 1e-4f);
        }
    }
}

TEST(UIGeometryTest, RadialFillStartsFromItsOriginAndTurnsTheAskedWay) {
    // A quarter of a clockwise fill from the bottom covers the bottom-left quarter.
    UIMeshBuilder b;
    AddFilledImage(b, {0, 0, 100, 100}, {0, 0, 1, 1}, FillMethod::Radial360, 0, 0.25f, true, Color::white);
    for (const Vector3& p : b.positions) EXPECT_LE(p.x, 50.0f + 1e-3f) << p;
    b.Clear();
    AddFilledImage(b, {0, 0, 100, 100}, {0, 0, 1, 1}, FillMethod::Radial360, 0, 0.25f, false, Color::white);
    for (const Vector3& p : b.positions) EXPECT_GE(p.x, 50.0f - 1e-3f) << p;
}

TEST(UIGeometryTest, BuilderFillsAMeshWithBounds) {
    UIMeshBuilder b;
    b.AddRectQuad({0, 0, 10, 20}, {0, 0, 1, 1}, Color::red, 0);
    b.AddRectQuad({0, 0, 0, 20}, {0, 0, 1, 1}, Color::red, 0);  // empty: skipped
    Mesh m;
    b.FillMesh(m);
    EXPECT_EQ(m.vertexCount(), 4);
    EXPECT_EQ(m.colors()[0], Color::red);
    EXPECT_TRUE(Approximately(m.bounds().size(), {10, 20, 0}));
}

}  // namespace
}  // namespace engine
