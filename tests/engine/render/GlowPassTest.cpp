// The glow camera: through real GL it puts a halo around what is marked to glow and nowhere
// else; headless it is skipped altogether.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestUtil.h"
#include "harness/OffscreenFixture.h"

namespace engine::test {
namespace {

// A black view of one small bright cube, with a glow camera stacked on it.
struct GlowScene {
    Camera* main = nullptr;
    Camera* glow = nullptr;
    Material* material = nullptr;

    explicit GlowScene(bool markedToGlow) {
        main = MakeCamera("Main", 0);
        main->SetClearFlags(CameraClearFlags::SolidColor);
        main->SetBackgroundColor(Color::black);
        glow = MakeCamera("Glow", 1);
        glow->transform()->SetParent(main->transform(), false);
        glow->transform()->SetLocalPosition(Vector3::zero);
        glow->SetRenderType(CameraRenderType::Overlay);
        glow->SetClearFlags(CameraClearFlags::Depth);
        glow->SetGlow({.enabled = true, .downsample = 4, .intensity = 1.5f, .spread = 1, .passes = 2});
        main->AddToStack(glow);
        material = new Material(Shader::Find("Unlit"));
        material->SetColor(Color{0.2f, 0.9f, 1.0f, 1});
        if (markedToGlow) material->SetFloat("_Glow", 1);
        cube = MakeCube("Bright", {0, 0, 0}, material)->gameObject();
        cube->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    }
    ~GlowScene() {
        Object::DestroyImmediate(main->gameObject());
        Object::DestroyImmediate(cube);
        delete material;
    }
    GameObject* cube = nullptr;
};

class GlowPassTest : public OffscreenFixture {
protected:
    // Brightest channel of a pixel; screen origin bottom-left.
    int Brightness(const std::vector<uint8_t>& rgba, int w, int h, int x, int y) {
        const uint8_t* p = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
        return std::max({int(p[0]), int(p[1]), int(p[2])});
    }
};

struct HaloCase {
    const char* name;
    bool markedToGlow;
    bool glowOn;
    bool halo;
};

// Beside the cube, where the picture would be black, the glow lights it up; the cube's own
// pixels stay as they were drawn. Only what is marked glows, and only with the camera on.
TEST_F(GlowPassTest, AHaloSurroundsWhatIsMarkedToGlow) {
    const HaloCase cases[] = {{"marked, glow on", true, true, true},
                              {"not marked", false, true, false},
                              {"glow camera off", true, false, false}};
    for (const HaloCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness& h = *m_Harness;
        GlowScene scene(c.markedToGlow);
        scene.glow->SetEnabled(c.glowOn);
        h.Step(2);
        std::vector<uint8_t> rgba;
        int w = 0, hgt = 0;
        ASSERT_TRUE(Renderer(h).ReadFrame(rgba, w, hgt));
        const Vector3 centre = scene.main->WorldToScreenPoint(Vector3::zero);
        const Vector3 edge = scene.main->WorldToScreenPoint({0.3f, 0, -0.3f});
        const int cx = int(centre.x), cy = int(centre.y);
        const int beside = cx + int((edge.x - centre.x) * 1.0f) + 12;
        EXPECT_GT(Brightness(rgba, w, hgt, cx, cy), 200) << "the cube itself";
        const int halo = Brightness(rgba, w, hgt, beside, cy);
        if (c.halo)
            EXPECT_GT(halo, 25) << "beside the cube";
        else
            EXPECT_LT(halo, 4) << "beside the cube";
        // Far away the picture stays black whatever glows.
        EXPECT_LT(Brightness(rgba, w, hgt, 5, 5), 4);
        EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
    }
}

// Headless there are no pixels to blur: the glow camera draws nothing and is not a view.
TEST(GlowPassHeadless, TheGlowCameraIsSkipped) {
    Harness h(RecordingRender());
    GlowScene scene(true);
    h.Step(2);
    RenderSystem& rs = Renderer(h);
    const std::vector<std::string> order = rs.lastCameraOrder();
    EXPECT_EQ(order, std::vector<std::string>{"Main"});
    EXPECT_EQ(rs.device().stats().glowPasses, 0);
    EXPECT_EQ(rs.lastFrameStats().draws, 1) << "the cube, once";
}

}  // namespace
}  // namespace engine::test
