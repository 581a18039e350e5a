// The render system on the null device: camera order and stacking, culling, draw order,
// per-renderer materials, and that a headless run never reaches the GPU.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/render/CanvasSource.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {
namespace {

using Names = std::vector<std::string>;

// Depth sorts the base cameras, and each base is followed at once by its enabled overlays, sorted
// by depth among themselves. So UI (5) and UIFX (7) come right after Battle (0), ahead of the base
// camera Top (10).
TEST(RenderSystemTest, BaseCamerasDrawByDepthAndOverlaysFollowTheirBaseByDepth) {
    Harness h(HeadlessRender());
    Camera* battle = MakeCamera("Battle", 0);
    MakeCamera("Background", -1);
    Camera* uifx = MakeCamera("UIFX", 7);
    Camera* ui = MakeCamera("UI", 5);
    Camera* off = MakeCamera("Off", 6);
    for (Camera* c : {uifx, ui, off}) c->SetRenderType(CameraRenderType::Overlay);
    // Stack order is not draw order: depth decides.
    battle->AddToStack(uifx);
    battle->AddToStack(ui);
    battle->AddToStack(off);
    off->SetEnabled(false);
    MakeCamera("Loose", 3)->SetRenderType(CameraRenderType::Overlay);  // in no stack: not drawn
    MakeCamera("Top", 10)->SetClearFlags(CameraClearFlags::Depth);

    h.Step();
    EXPECT_EQ(Renderer(h).lastCameraOrder(), (Names{"Background", "Battle", "UI", "UIFX", "Top"}));
    // The device gets one view per drawn camera, in the same order, even when headless.
    EXPECT_EQ(Renderer(h).device().frameViews(), Renderer(h).lastCameraOrder());

    // A destroyed overlay drops out of the stack; a re-enabled one comes back in place.
    Object::Destroy(ui->gameObject());
    // With depth 6, Off takes its place between the overlays at 5 and 7, although it was stacked
    // last.
    off->SetEnabled(true);
    h.Step(2);
    EXPECT_EQ(Renderer(h).lastCameraOrder(), (Names{"Background", "Battle", "Off", "UIFX", "Top"}));
    // Drawing skips the destroyed UI, but its entry stays in the list. Removing Off then drops
    // both, taking the size from 3 to 1.
    EXPECT_EQ(battle->cameraStack().size(), 3u);
    battle->RemoveFromStack(off);
    EXPECT_EQ(battle->cameraStack().size(), 1u) << "destroyed entries go with any removal";
}

TEST(RenderSystemTest, ACameraInAStackIsNotDrawnAsABaseAsWell) {
    Harness h(HeadlessRender());
    Camera* main = MakeCamera("Main", 0);
    Camera* ui = MakeCamera("UI", -5);  // left as a base camera by mistake, but stacked
    main->AddToStack(ui);
    main->AddToStack(main);  // a camera cannot stack itself
    h.Step();
    // As a base camera UI would come first, its depth being -5. It appears once, after Main, and
    // Main appears once despite being added to its own stack.
    EXPECT_EQ(Renderer(h).lastCameraOrder(), (Names{"Main", "UI"}));
}

TEST(RenderSystemTest, CullingMaskLayersFrustumAndEnabledDecideWhatIsDrawn) {
    Harness h(RecordingRender());
    Camera* cam = MakeCamera("Cam", 0, {0, 0, -10});
    MeshRenderer* ahead = MakeCube("Ahead", {0, 0, 0});
    MeshRenderer* widget = MakeCube("Widget", {1, 0, 0}, nullptr, 8);
    MeshRenderer* behind = MakeCube("Behind", {0, 0, -30});
    MeshRenderer* disabled = MakeCube("Disabled", {0, 1, 0});
    disabled->SetEnabled(false);
    MakeCube("Inactive", {0, -1, 0})->gameObject()->SetActive(false);

    // Clears bit 8, the layer of Widget. Of the three renderers considered, Widget fails the mask
    // and Behind, at z -30 with the camera at -10 looking towards +z, fails the frustum, which
    // leaves Ahead.
    cam->SetCullingMask(~(1 << 8));
    h.Step();
    const RenderFrameStats& s = Renderer(h).lastFrameStats();
    EXPECT_EQ(s.renderersConsidered, 3) << "disabled and inactive renderers are not even looked at";
    EXPECT_EQ(s.renderersDrawn, 1);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(widget->isVisible());
    EXPECT_FALSE(behind->isVisible());

    // -1 sets every bit, so all layers pass. Ahead, Widget and the newly enabled cube are drawn;
    // the mask has no bearing on Behind, which is still outside the frustum.
    cam->SetCullingMask(-1);
    disabled->SetEnabled(true);
    h.Step();
    EXPECT_EQ(Renderer(h).lastFrameStats().renderersDrawn, 3);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_FALSE(behind->isVisible());
}

// Opaque cubes go near to far so that the depth test can reject hidden pixels early; transparent
// ones go far to near because blending needs what lies behind to be there already.
TEST(RenderSystemTest, OpaqueDrawsFrontToBackAndTransparentBackToFront) {
    Harness h(RecordingRender());
    MakeCamera("Cam", 0, {0, 0, -10});
    Material* glass = h.engine().CreateAsset<Material>(Shader::Find("Unlit/Transparent"));
    Material* glow = h.engine().CreateAsset<Material>(Shader::Find("Glow/Additive"));
    MakeCube("FarOpaque", {0, 0, 8});
    MakeCube("NearGlass", {0, 0, 1}, glass);
    MakeCube("NearOpaque", {0, 0, 2});
    MakeCube("FarGlass", {0, 0, 6}, glass);
    MakeCube("MidGlow", {0, 0, 4}, glow);
    MeshRenderer* late = MakeCube("SortedLast", {0, 0, 9}, glass);
    late->SetSortingOrder(1);  // sorting order beats distance among transparent draws
    h.Step();
    std::vector<float> zs;
    // Each cube has its own z, so the z of the model matrix tells which cube a draw belongs to.
    for (const DrawCall& d : Renderer(h).device().frameDraws()) zs.push_back(d.model.GetPosition().z);
    // Opaque 2 and 8 come first, then transparent 6, 4, 1. The additive cube at 4 sorts among the
    // glass by distance, not grouped by material. The cube at 9 is farthest but has sorting order
    // 1, so it goes last.
    EXPECT_EQ(zs, (std::vector<float>{2, 8, 6, 4, 1, 9}));
}

TEST(RenderSystemTest, MaterialGivesTheRendererItsOwnCopy) {
    Harness h(HeadlessRender());
    Material* shared = h.engine().CreateAsset<Material>(Shader::Find("Lit"));
    shared->SetColor(Color::red);
    MeshRenderer* a = MakeCube("A", {0, 0, 0}, shared);
    MeshRenderer* b = MakeCube("B", {1, 0, 0}, shared);
    // The first call clones the shared material and puts the clone in the renderer's slot, so
    // sharedMaterial() returns it from then on. Only code that means to change this one renderer
    // should call it.
    Material* own = a->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own);
    own->SetColor(Color::blue);
    EXPECT_EQ(shared->color(), Color::red);
    EXPECT_EQ(b->sharedMaterial(), shared);
    // A Ref can be tested after the object is gone, where the raw pointer would dangle. The
    // renderer owns its clone, while the shared asset outlives it.
    Ref<Material> copy = own;
    Object::Destroy(a->gameObject());
    h.Step();
    EXPECT_FALSE(copy) << "the copy goes with its renderer";
    EXPECT_TRUE(Ref<Material>(shared));
}

TEST(RenderSystemTest, MeshFilterMeshCopiesBeforeAnEdit) {
    Harness h(HeadlessRender());
    MeshRenderer* r = MakeCube("A", {0, 0, 0});
    MeshFilter* f = r->GetComponent<MeshFilter>();
    Mesh* shared = f->sharedMesh();
    // Works as material() does: the first call copies the shared mesh and later calls return that
    // same copy.
    Mesh* own = f->mesh();
    ASSERT_NE(own, shared);
    EXPECT_EQ(f->mesh(), own);
    EXPECT_EQ(own->vertexCount(), shared->vertexCount());
    own->Clear();
    // 24 vertices are four for each of the cube's six faces; clearing the copy must leave them in
    // place for other users of the shared mesh.
    EXPECT_EQ(shared->vertexCount(), 24);
    h.Step();
    EXPECT_EQ(Renderer(h).lastFrameStats().renderersDrawn, 0) << "an empty mesh has nothing to draw";
}

TEST(RenderSystemTest, HeadlessRunOfTheTestSceneMakesNoGpuCall) {
    // Plain headless takes no draws at all; the recording device is given them as usual.
    struct Case {
        RenderMode mode;
        bool gathered;
    };
    for (const Case& c : {Case{RenderMode::Headless, false}, Case{RenderMode::Recording, true}}) {
        SCOPED_TRACE(c.gathered ? "recording" : "headless");
        // Both counters are read before the Harness exists, so that a GL call or window made
        // during its start-up would show. Only the difference counts, whatever ran earlier in the
        // process.
        const uint64_t glBefore = GlesDeviceActivity();
        const int windowsBefore = PlatformWindowsCreated();
        Harness h(HeadlessRender(c.mode));
        h.LoadScene("RenderTest");
        h.Step(30);
        EXPECT_STREQ(Renderer(h).device().name(), "null");
        EXPECT_EQ(Renderer(h).device().frameViews(), Renderer(h).lastCameraOrder()) << "views are still made";
        if (c.gathered)
            EXPECT_GT(Renderer(h).lastFrameStats().draws, 5) << "the scene is gathered and submitted";
        else
            EXPECT_EQ(Renderer(h).device().stats().draws, 0);
        EXPECT_EQ(GlesDeviceActivity(), glBefore);
        EXPECT_EQ(PlatformWindowsCreated(), windowsBefore);
        EXPECT_TRUE(h.log().Errors().empty()) << h.log().Errors().front();
    }
}

TEST(RenderSystemTest, HeadlessScreenshotIsRefusedWithAWarning) {
    Harness h(HeadlessRender());
    const std::string path = h.dataDir() + "/shot.png";
    ScreenCapture::CaptureScreenshot(path);
    // The request gets a frame to be handled before its outcome is checked.
    h.Step();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "nothing is drawn without a GPU"));
    EXPECT_EQ(Renderer(h).screenshotsFailed(), 1);
    EXPECT_EQ(Renderer(h).screenshotsWritten(), 0);
}

TEST(RenderSystemTest, MainCameraIsTheFirstEnabledCameraTaggedMainCamera) {
    Harness h(HeadlessRender());
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Other", 0);
    Camera* first = MakeCamera("First", 0);
    first->gameObject()->SetTag("MainCamera");
    Camera* second = MakeCamera("Second", 0);
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    // The lookup follows the enabled state at once, without a Step, whereas the destroyed camera
    // below is given a frame to go.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    Object::Destroy(second->gameObject());
    h.Step();
    EXPECT_EQ(Camera::main(), nullptr);
    // Only Other is left: First is disabled and so not counted, and Second is destroyed.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    EXPECT_EQ(Camera::allCameras()[0], other);
}

TEST(RenderSystemTest, TheBrightestDirectionalLightLights) {
    Harness h(HeadlessRender());
    EXPECT_EQ(Light::MainDirectional(), nullptr);
    // Dim and Bright keep their default type, which is directional.
    Light* dim = GameObject::Create("Dim")->AddComponent<Light>();
    dim->SetIntensity(0.3f);
    Light* bright = GameObject::Create("Bright")->AddComponent<Light>();
    bright->SetIntensity(0.9f);
    Light* point = GameObject::Create("Point")->AddComponent<Light>();
    point->SetType(LightType::Point);
    // Brighter than both others, yet passed over because point lights do not compete for the main
    // directional light.
    point->SetIntensity(5);
    EXPECT_EQ(Light::MainDirectional(), bright);
    bright->gameObject()->SetActive(false);
    EXPECT_EQ(Light::MainDirectional(), dim);
}

// A stand-in for a UI canvas: one draw tagged by its tint.
struct TestCanvas : CanvasSource {
    // With no camera the canvas is a screen overlay, drawn after all cameras.
    const Camera* camera = nullptr;
    // Layer 5 matches the UI camera's mask of 1 << 5 in the test below.
    int order = 0, layer = 5;
    bool visible = true;
    float tag = 0;
    // Mesh and material are borrowed; the test creates them as engine assets.
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    const Camera* canvasCamera() const override { return camera; }
    int canvasSortingOrder() const override { return order; }
    int canvasLayer() const override { return layer; }
    bool canvasVisible() const override { return visible; }
    // Leaves depthTest untouched, so the difference the test finds between camera canvases and
    // overlays comes from the render system.
    void EmitCanvasDraws(const CanvasView&, std::vector<DrawCall>& out) override {
        DrawCall d;
        d.mesh = mesh;
        d.material = material;
        d.tint = Color{tag, 0, 0, 1};
        out.push_back(d);
    }
};

TEST(RenderSystemTest, CanvasesDrawAfterTheirCameraAndOverlayCanvasesLastBySortingOrder) {
    Harness h(RecordingRender());
    Camera* world = MakeCamera("World", 0);
    // The two masks share no layer: the world camera takes only layer 0, where the cube is, and
    // the UI camera only layer 5.
    world->SetCullingMask(1 << 0);
    Camera* ui = MakeCamera("UI", 1);
    ui->SetCullingMask(1 << 5);
    MakeCube("Cube", {0, 0, 0});
    // The mesh stays empty, since only its address matters: it tells canvas draws from the cube's
    // draw, which is noted as -1.
    Mesh* quad = h.engine().CreateAsset<Mesh>();
    Material* mat = h.engine().CreateAsset<Material>(Shader::Find("UI/Default"));
    TestCanvas overlayHigh, overlayLow, onUi, onWorldWrongLayer, hidden;
    for (TestCanvas* c : {&overlayHigh, &overlayLow, &onUi, &onWorldWrongLayer, &hidden})
        c->mesh = quad, c->material = mat;
    // Added in the opposite order to their sorting orders, 100 before 99, so that the expected 4,
    // 5 can only come from sorting.
    overlayHigh.tag = 5, overlayHigh.order = 100;
    overlayLow.tag = 4, overlayLow.order = 99;
    onUi.tag = 2, onUi.camera = ui;
    onWorldWrongLayer.tag = 9, onWorldWrongLayer.camera = world;  // layer 5 is not in the world mask
    // Tag 9 marks the canvases that must not be drawn; it has no place in the expected list.
    hidden.tag = 9, hidden.visible = false;
    h.Step();
    std::vector<float> tags;
    std::vector<bool> depthTests;
    for (const DrawCall& d : Renderer(h).device().frameDraws()) {
        tags.push_back(d.mesh == quad ? d.tint.r : -1);
        depthTests.push_back(d.depthTest);
    }
    // The cube comes first, then the UI camera's canvas (2), then the overlays with orders 99 (4)
    // and 100 (5).
    EXPECT_EQ(tags, (std::vector<float>{-1, 2, 4, 5}));
    EXPECT_EQ(depthTests, (std::vector<bool>{true, true, false, false}))
        << "screen overlays skip the depth test";
    // Screen overlays get a view of their own, after those of the cameras.
    EXPECT_EQ(Renderer(h).device().frameViews().back(), "ScreenOverlay");
}

TEST(RenderSystemTest, SpriteRendererDrawsItsSpriteAtItsSizeAroundThePivot) {
    Harness h(RecordingRender());
    MakeCamera("Cam", 0);
    Sprite* s = Sprite::RoundedRect();  // 64 px at 100 px a unit
    SpriteRenderer* r = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    r->SetSprite(s);
    r->transform()->SetPosition({1, 2, 0});
    // 64 px / 100 px a unit = 0.64 units, with no thickness in z. The bounds are centred on the
    // object's position because this sprite's pivot is its middle.
    EXPECT_TRUE(Approximately(r->bounds().size(), {0.64f, 0.64f, 0}, 1e-4f));
    EXPECT_TRUE(Approximately(r->bounds().center, {1, 2, 0}, 1e-4f));
    h.Step();
    ASSERT_EQ(Renderer(h).device().frameDraws().size(), 1u);
    EXPECT_EQ(Renderer(h).device().frameDraws()[0].texture, s->textureObject());
}

TEST(RenderSystemTest, MaterialPropertiesByIdMatchThoseByName) {
    Material m(Shader::Find("Text"));
    // An id belongs to the name, not to a material or shader: asking again gives the same number,
    // and a value set by id can be read by name.
    const int outline = Shader::PropertyToID("_OutlineColor");
    EXPECT_EQ(Shader::PropertyToID("_OutlineColor"), outline);
    EXPECT_NE(Shader::PropertyToID("_Color"), outline);
    m.SetColor(outline, Color::green);
    EXPECT_EQ(m.GetColor("_OutlineColor"), Color::green);
    EXPECT_EQ(m.secondaryColor(), Color::green) << "what the text shader draws the outline with";
    EXPECT_TRUE(m.HasProperty(outline));
    // Having an id does not mean a material has the property: "_Rim" gets one too, but the text
    // shader does not declare it.
    EXPECT_FALSE(m.HasProperty(Shader::PropertyToID("_Rim")));
}

}  // namespace
}  // namespace engine::test
