// Real GL through the offscreen context: the test scene's picture is not blank and shows the
// expected colours where its objects are. Skipped, saying why, where no GL context can be made.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "harness/OffscreenFixture.h"

namespace engine::test {
namespace {

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Screen points have their origin at the bottom-left; image rows start at the top.
    Color32 At(Vector3 screen) const {
        const int x = std::clamp(int(screen.x), 0, width - 1);
        const int y = std::clamp(height - 1 - int(screen.y), 0, height - 1);
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

class OffscreenRenderTest : public OffscreenFixture {
protected:
    Picture Grab() {
        Picture p;
        EXPECT_TRUE(Renderer(*m_Harness).ReadFrame(p.rgba, p.width, p.height));
        return p;
    }
};

TEST_F(OffscreenRenderTest, TestSceneShowsSkyObjectsGlowTextAndOverlay) {
    Harness& h = *m_Harness;
    h.LoadScene("RenderTest");
    h.Step(60);
    ASSERT_STREQ(Renderer(h).device().name(), "gles3");
    EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
    const Picture pic = Grab();
    ASSERT_EQ(pic.width, 540);
    ASSERT_EQ(pic.height, 960);

    // Not blank: many different colours.
    std::vector<bool> seen(1 << 15);
    int distinct = 0;
    for (size_t i = 0; i < pic.rgba.size(); i += 4) {
        const int key = (pic.rgba[i] >> 3) << 10 | (pic.rgba[i + 1] >> 3) << 5 | (pic.rgba[i + 2] >> 3);
        if (!seen[size_t(key)]) seen[size_t(key)] = true, ++distinct;
    }
    EXPECT_GT(distinct, 300);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto screenOf = [&](const char* object) {
        GameObject* go = GameObject::Find(object);
        EXPECT_NE(go, nullptr) << object;
        return go ? cam->WorldToScreenPoint(go->transform()->position()) : Vector3{};
    };

    const Color32 sky = pic.At({270, 950, 0});
    EXPECT_GT(sky.b, 200) << "sky " << sky;
    EXPECT_GT(sky.b, sky.r + 40) << "sky " << sky;

    const Color32 box = pic.At(screenOf("Box"));
    EXPECT_GT(box.r, box.g + 60) << "box " << box;
    EXPECT_GT(box.r, box.b + 60) << "box " << box;

    const Color32 sphere = pic.At(screenOf("Sphere") + Vector3{0, -30, 0});
    EXPECT_GT(sphere.b, sphere.r + 60) << "sphere " << sphere;

    // The strip's middle is white-hot or cyan: green and blue both high.
    const LineRenderer* strip = GameObject::Find("Blade Strip")->GetComponent<LineRenderer>();
    const Color32 glow = pic.At(cam->WorldToScreenPoint(strip->GetPosition(strip->positionCount() / 2)));
    EXPECT_GT(glow.g, 200) << "glow " << glow;
    EXPECT_GT(glow.b, 200) << "glow " << glow;

    // Dark title text somewhere around the title's anchor.
    const Vector3 title = screenOf("Title");
    int darkest = 255;
    for (int dy = -60; dy <= 60; dy += 2)
        for (int dx = -150; dx <= 150; dx += 2) {
            const Color32 c = pic.At(title + Vector3{float(dx), float(dy), 0});
            darkest = std::min(darkest, (int(c.r) + c.g + c.b) / 3);
        }
    EXPECT_LT(darkest, 80) << "no dark text pixels near the title";

    // The overlay camera's orange button, drawn over the ground (screen pixels = UI units).
    const Color32 button = pic.At({140, 90, 0});
    EXPECT_GT(button.r, 220) << "button " << button;
    EXPECT_LT(button.b, 80) << "button " << button;
    EXPECT_GT(button.g, 80) << "button " << button;
}

TEST_F(OffscreenRenderTest, ScreenshotIsAPngOfTheFrame) {
    Harness& h = *m_Harness;
    h.LoadScene("RenderTest");
    h.Step(3);
    const std::string path = h.dataDir() + "/shot.png";
    ScreenCapture::CaptureScreenshot(path);
    h.Step();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    auto bytes = ReadFile(path);
    ASSERT_TRUE(bytes);
    Texture2D decoded;
    std::string err;
    ASSERT_TRUE(decoded.LoadImage(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), &err))
        << err;
    EXPECT_EQ(decoded.width(), 540);
    EXPECT_EQ(decoded.height(), 960);
    const Picture pic = Grab();
    // Texture rows run bottom-up: the PNG's top row is the texture's last.
    const Color top = decoded.GetPixel(270, 959);
    const Color32 shown = pic.At({270, 959, 0});
    EXPECT_NEAR(top.b * 255, shown.b, 1.5);
    EXPECT_EQ(Renderer(h).screenshotsWritten(), 1);
}

TEST_F(OffscreenRenderTest, ScreenshotIntoAMissingFolderFailsWithAnError) {
    Harness& h = *m_Harness;
    MakeCamera("Cam", 0);
    ScreenCapture::CaptureScreenshot(h.dataDir() + "/no/such/folder/shot.png");
    h.Step();
    EXPECT_EQ(Renderer(h).screenshotsFailed(), 1);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "not written"));
}

TEST_F(OffscreenRenderTest, MeshesUploadOnlyWhenTheyChange) {
    Harness& h = *m_Harness;
    MakeCamera("Cam", 0);
    MeshRenderer* r = MakeCube("Cube", {0, 0, 0});
    Mesh* own = r->GetComponent<MeshFilter>()->mesh();
    own->MarkDynamic();
    h.Step();
    const int uploads = Renderer(h).device().stats().meshUploads;
    h.Step(3);
    EXPECT_EQ(Renderer(h).device().stats().meshUploads, uploads) << "unchanged meshes stay on the GPU";
    std::vector<Vector3> v = own->vertices();
    for (auto& p : v) p = p * 1.1f;
    own->SetVertices(v);
    h.Step();
    EXPECT_EQ(Renderer(h).device().stats().meshUploads, uploads + 1);
}

// A shader is built on its first draw and only once. Draws in a row with one shader and
// different colours each keep their own colour: the colour goes with the draw. Particles, UI
// and text share the unlit program, and an emission colour on their materials (which only
// unlit materials show) must not reach the picture.
TEST_F(OffscreenRenderTest, ShadersAreBuiltOnFirstDrawAndEachDrawKeepsItsColour) {
    Harness& h = *m_Harness;
    Camera* cam = MakeCamera("Cam", 0, {0, 0, -12});
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::black);
    h.Step(2);
    const DeviceStats& stats = Renderer(h).device().stats();
    EXPECT_EQ(stats.programsLinked, 0) << "a clear alone builds no shader";

    struct Case {
        const char* name;
        const char* shader;
        Color color;
        Vector3 position;
        int linkedAfter;
        Color emission = Color::black;
    };
    const Case cases[] = {
        {"first lit cube", "Lit", Color::red, {-3, 0, 0}, 1},
        {"second lit cube", "Lit", Color::blue, {0, 0, 0}, 1},
        {"unlit cube", "Unlit", Color::green, {3, 0, 0}, 2},
        {"particle cube", "Particles/Alpha Blended", Color::magenta, {-3, 2.5f, 0}, 2, Color::green},
        {"UI cube", "UI/Default", Color::magenta, {0, 2.5f, 0}, 2, Color::green},
        {"text cube", "Text", Color::magenta, {3, 2.5f, 0}, 2, Color::green}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material* m = h.engine().CreateAsset<Material>(Shader::Find(c.shader));
        m->SetColor(c.color);
        m->SetColor("_EmissionColor", c.emission);
        // Text shows its outline colour only where an outline width is set.
        if (m->HasProperty("_OutlineColor")) m->SetColor("_OutlineColor", c.emission);
        MakeCube(c.name, c.position, m);
        h.Step(2);
        EXPECT_EQ(stats.programsLinked, c.linkedAfter);
    }
    EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();

    const Picture pic = Grab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Color32 got = pic.At(cam->WorldToScreenPoint(c.position));
        const Color32 want = c.color.ToColor32();
        const int channels[3] = {got.r, got.g, got.b};
        const int wanted[3] = {want.r, want.g, want.b};
        for (int i = 0; i < 3; ++i) {
            if (wanted[i] == 255)
                EXPECT_GT(channels[i], 60) << got;
            else
                EXPECT_LT(channels[i], 20) << got;
        }
    }
}

TEST_F(OffscreenRenderTest, SolidColourClearAndViewportRectangle) {
    Harness& h = *m_Harness;
    Camera* full = MakeCamera("Full", 0);
    full->SetClearFlags(CameraClearFlags::SolidColor);
    full->SetBackgroundColor(Color{1, 0, 0, 1});
    Camera* corner = MakeCamera("Corner", 1);
    corner->SetClearFlags(CameraClearFlags::SolidColor);
    corner->SetBackgroundColor(Color{0, 0, 1, 0});
    corner->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
    h.Step();
    const Picture pic = Grab();
    const Color32 lowLeft = pic.At({100, 100, 0});
    const Color32 upRight = pic.At({500, 900, 0});
    EXPECT_EQ(lowLeft.r, 255) << lowLeft;
    EXPECT_EQ(lowLeft.b, 0) << lowLeft;
    EXPECT_EQ(upRight.b, 255) << upRight;
    EXPECT_EQ(upRight.r, 0) << upRight;
    EXPECT_EQ(upRight.a, 255) << "a clear colour's alpha of 0 still gives an opaque picture";
}

TEST_F(OffscreenRenderTest, ACameraDrawsIntoARenderTextureThatAnotherCameraShows) {
    Harness& h = *m_Harness;
    RenderTexture* rt = h.engine().CreateAsset<RenderTexture>(64, 64);
    // The first camera sees only a solid blue clear, into the texture.
    Camera* into = MakeCamera("Into", -1);
    into->SetClearFlags(CameraClearFlags::SolidColor);
    into->SetBackgroundColor(Color{0, 0, 1, 1});
    into->SetCullingMask(0);
    into->SetTargetTexture(rt);
    // The main camera shows a quad textured with it over a red background.
    Camera* main = MakeCamera("Main", 0, {0, 0, -2});
    main->SetClearFlags(CameraClearFlags::SolidColor);
    main->SetBackgroundColor(Color{1, 0, 0, 1});
    Material* screen = h.engine().CreateAsset<Material>(Shader::Find("Unlit"));
    screen->SetMainTexture(rt);
    Mesh* quad = h.engine().CreateAsset<Mesh>();
    BuildQuad(*quad);
    GameObject* q = GameObject::Create("Screen");
    q->AddComponent<MeshFilter>()->SetSharedMesh(quad);
    q->AddComponent<MeshRenderer>()->SetSharedMaterial(screen);
    h.Step();
    EXPECT_EQ(into->pixelWidth(), 64) << "a camera's pixels are its target's";
    const Picture pic = Grab();
    const Color32 centre = pic.At({270, 480, 0});
    const Color32 edge = pic.At({5, 5, 0});
    EXPECT_EQ(centre.b, 255) << centre;
    EXPECT_EQ(centre.r, 0) << centre;
    EXPECT_EQ(edge.r, 255) << edge;
}

}  // namespace
}  // namespace engine::test
