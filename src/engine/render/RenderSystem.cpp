/*
 * Turns cameras, renderers and canvases into device views and draw calls, one RenderFrame at a
 * time. A frame gathers the visible canvases, splits the cameras into bases and overlays, and for
 * a view that takes draws has CollectItems fill m_Items, which is submitted before the next view
 * reuses the list. Glow overlays go through a small blurred target instead. The working lists are
 * members shared by these methods, so their order matters: GatherCanvases before DrawCanvases,
 * PrepareGlow before AddGlow, EndFrame before WriteScreenshots.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasSource.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace engine {

namespace {
// Not owned: the constructor sets it and the destructor clears it.
RenderSystem* g_Installed = nullptr;

bool CameraDrawable(const Camera* c) {
    return c && c->isActiveAndEnabled();
}

// Lower depth draws first, so higher depth ends up on top. Equal depths fall back to the enable
// serial, which keeps the order the same from frame to frame.
bool DepthOrder(const Camera* a, const Camera* b) {
    if (a->depth() != b->depth()) return a->depth() < b->depth();
    return a->enableSerial() < b->enableSerial();
}
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : m_Device(std::move(device)) {
    // A null device is replaced here, so the other methods use m_Device without checking it.
    if (!m_Device) m_Device = CreateNullDevice();
    g_Installed = this;
}

RenderSystem::~RenderSystem() {
    // A newer system may have taken the slot already; destroying the older one must not uninstall
    // it.
    if (g_Installed == this) g_Installed = nullptr;
}

RenderSystem* RenderSystem::Get() {
    return g_Installed;
}

// Drops the draw items and the raw camera and canvas pointers left from the last frame, so that
// none outlive the objects they point to.
void RenderSystem::OnShutdown() {
    m_Items.clear();
    m_CanvasDraws.clear();
    m_VisibleCanvases.clear();
    m_CameraCanvases.clear();
    m_Cameras.clear();
    m_Stacked.clear();
    m_Bases.clear();
    m_Overlays.clear();
}

void RenderSystem::OnLateUpdate() {
    SimulateParticleSystems();
}

void RenderSystem::OnRender() {
    RenderFrame();
}

// Draws all cameras, then the screen overlay, then serves screenshots. The frame number is raised
// and given to Renderer before any culling, because a renderer counts as visible when its mark
// equals that number.
void RenderSystem::RenderFrame() {
    ++m_Frame;
    Renderer::SetRenderedFrameInternal(m_Frame);
    m_Stats = {};
    m_CameraOrder.clear();
    // Reset once a frame and not per view: all cameras of the frame share the pool through their
    // RenderContext.
    m_Pool.Reset();
    m_Device->BeginFrame(Screen::width(), Screen::height());
    GatherCanvases();

    // Cameras that some base camera stacks are drawn only as its overlays.
    // The lists are kept from frame to frame, so that a frame allocates none.
    std::vector<Camera*>& cameras = m_Cameras;
    cameras = Camera::allCameras();
    std::vector<Camera*>& stacked = m_Stacked;
    stacked.clear();
    // Every camera's stack is read, and a camera listed in its own stack is ignored; otherwise it
    // would be struck from the bases and not drawn on its own.
    for (Camera* c : cameras)
        for (const Ref<Camera>& o : c->cameraStack())
            if (Camera* oc = o.get(); oc && oc != c) stacked.push_back(oc);
    std::vector<Camera*>& bases = m_Bases;
    bases.clear();
    for (Camera* c : cameras) {
        if (!CameraDrawable(c) || c->renderType() == CameraRenderType::Overlay) continue;
        // Being in another camera's stack is enough to stop a camera drawing as a base, whatever
        // its own render type.
        if (std::find(stacked.begin(), stacked.end(), c) != stacked.end()) continue;
        bases.push_back(c);
    }
    std::stable_sort(bases.begin(), bases.end(), DepthOrder);
    std::vector<Camera*>& overlays = m_Overlays;
    for (Camera* base : bases) {
        overlays.clear();
        for (const Ref<Camera>& o : base->cameraStack())
            if (Camera* oc = o.get(); CameraDrawable(oc) && oc != base) overlays.push_back(oc);
        // Stable, so overlays of equal depth keep their stack order: A at 2, B at 1 and C at 1
        // draw as B, C, A.
        std::stable_sort(overlays.begin(), overlays.end(),
                         [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
        // Glow targets are drawn and blurred before the picture they go over: switching away
        // from a half-drawn picture and back costs a tiled (software) rasteriser a full flush.
        m_PreparedGlows.clear();
        for (Camera* o : overlays)
            if (o->glow().enabled) PrepareGlow(*o, *base);
        RenderCamera(*base, base, false);
        for (Camera* o : overlays) RenderCamera(*o, base, true);
    }
    DrawOverlayCanvases();
    m_Device->EndFrame();
    WriteScreenshots();
}

// Draws one camera into the picture of base, which is the camera itself when overlay is false. A
// glow camera has its prepared light added here and gets no view of its own.
void RenderSystem::RenderCamera(Camera& cam, Camera* base, bool overlay) {
    if (cam.glow().enabled) {
        AddGlow(cam, *base);
        return;
    }
    ++m_Stats.cameras;
    m_CameraOrder.push_back(cam.gameObject()->name());

    // An overlay draws into its base camera's picture: same target, same rectangle.
    const Rect pixels = base->pixelRect();
    ViewDesc view;
    view.label = cam.gameObject()->name();
    view.target = base->targetTexture();
    // Adding 0.5 before the cut to int rounds to the nearest pixel: a width of 1279.6 becomes
    // 1280, and 1280.4 also becomes 1280.
    view.x = int(pixels.x + 0.5f);
    view.y = int(pixels.y + 0.5f);
    view.width = int(pixels.width + 0.5f);
    view.height = int(pixels.height + 0.5f);
    if (view.width <= 0 || view.height <= 0) return;
    // A device that takes no draws is given none, only the view's name: culling, gathering,
    // sorting and the view's matrices and lights are skipped.
    if (!m_Device->takesDraws()) {
        m_Device->BeginView(view);
        // Canvases are still visited, because DrawCanvases lays them out even when the device
        // takes no draws.
        DrawCanvases(&cam, cam.cullingMask(), view);
        return;
    }
    CameraProjection proj = cam.projectionInfo();
    // The projection is the camera's own but uses the base's rectangle, so an overlay is shaped
    // for the picture it draws into. It must be set before the matrices are taken.
    proj.pixelRect = pixels;
    view.viewProjection = proj.viewProjection();
    view.inverseViewProjection = view.viewProjection.inverse();
    view.cameraPosition = proj.position;
    view.orthographic = proj.orthographic;
    const CameraClearFlags flags = cam.clearFlags();
    if (overlay) {
        // An overlay clears no colour, since that would wipe the base's picture. Clearing depth
        // lets it draw over the base's geometry instead of being hidden by it.
        view.clearDepth = flags != CameraClearFlags::Nothing;
    } else {
        view.drawSky = flags == CameraClearFlags::Skybox;
        // Skybox asks for a colour clear as well as the sky. Flags other than Skybox, SolidColor
        // and Nothing clear depth alone.
        view.clearColor = flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox;
        view.clearDepth = flags != CameraClearFlags::Nothing;
    }
    view.background = cam.backgroundColor();
    SetEnvironment(view);
    m_Device->BeginView(view);
    CollectItems(cam, proj, view);
    for (const DrawItem& item : m_Items) {
        m_Device->Draw(item.call);
        ++m_Stats.draws;
    }
    // The camera's canvases follow all its renderers, transparent ones included, within the same
    // view.
    DrawCanvases(&cam, cam.cullingMask(), view);
}

// Copies the global colours into the view at the time it is built, so a change to RenderSettings
// shows in views made afterwards. Without a main directional light, toLight and lightColor keep
// the values ViewDesc starts with.
void RenderSystem::SetEnvironment(ViewDesc& view) {
    view.sky = {RenderSettings::skyTopColor, RenderSettings::skyHorizonColor, RenderSettings::skyGroundColor};
    view.lighting.ambientSky = RenderSettings::ambientSkyColor;
    view.lighting.ambientGround = RenderSettings::ambientGroundColor;
    if (Light* sun = Light::MainDirectional()) {
        // Light travels along the light's forward; the shader wants the way back to it.
        view.lighting.toLight = -(sun->transform()->forward());
        view.lighting.lightColor = sun->color() * sun->intensity();
    }
}

// Draws what the camera sees, scaled by glow strength, into a reduced target and blurs it. AddGlow
// later finds the result in m_PreparedGlows; an early return here leaves no entry, and AddGlow
// then does nothing.
void RenderSystem::PrepareGlow(Camera& cam, Camera& base) {
    // Nothing to blur where nothing is drawn: headless runs skip the pass altogether.
    if (!m_Device->drawsPixels()) return;
    const Rect pixels = base.pixelRect();
    const int pw = int(pixels.width + 0.5f), ph = int(pixels.height + 0.5f);
    if (pw <= 0 || ph <= 0) return;
    const CameraGlow& glow = cam.glow();
    // A downsample below 1 counts as 1, which also avoids dividing by zero. The size is kept at 1
    // or more: 1280 x 2 pixels with downsample 4 gives 320 x 1.
    const int down = std::max(glow.downsample, 1);
    const int w = std::max(pw / down, 1), h = std::max(ph / down, 1);
    // The number of glows prepared so far picks the target: the base's first glow camera uses
    // target 0, its second target 1. Targets are created when first needed, kept between frames
    // and resized only when the size differs.
    const size_t index = m_PreparedGlows.size();
    if (index == m_GlowTargets.size()) {
        m_GlowTargets.push_back(std::make_unique<RenderTexture>(w, h));
        m_GlowTargets.back()->SetName("GlowTarget");
    }
    RenderTexture& target = *m_GlowTargets[index];
    if (target.width() != w || target.height() != h) target.SetSize(w, h);

    CameraProjection proj = cam.projectionInfo();
    proj.pixelRect = pixels;  // the base picture's shape, drawn small
    ViewDesc view;
    view.label = cam.gameObject()->name();
    view.target = &target;
    view.width = w;
    view.height = h;
    view.viewProjection = proj.viewProjection();
    view.inverseViewProjection = view.viewProjection.inverse();
    view.cameraPosition = proj.position;
    view.orthographic = proj.orthographic;
    view.clearColor = true;
    view.clearDepth = true;
    // The target starts black with zero alpha, so pixels that no glowing item covers add no light.
    view.background = Color{0, 0, 0, 0};
    SetEnvironment(view);
    m_Device->BeginView(view);
    CollectItems(cam, proj, view);
    for (const DrawItem& item : m_Items) {
        const float strength = item.call.material->glowStrength();
        // Materials without glow are not drawn at all, so they do not hide glowing things behind
        // them in this target.
        if (strength <= 0) continue;
        // The tint is scaled on a copy, leaving the collected item as it was.
        DrawCall call = item.call;
        call.tint = call.tint * strength;
        m_Device->Draw(call);
        ++m_Stats.draws;
    }
    m_Device->BlurGlow(target, glow.spread, glow.passes);
    m_PreparedGlows.push_back({&cam, &target});
}

// Adds the blurred target over the base's rectangle. The camera is counted and named here, not in
// PrepareGlow, so that m_CameraOrder shows its place in the stack.
void RenderSystem::AddGlow(Camera& cam, Camera& base) {
    auto it = std::find_if(m_PreparedGlows.begin(), m_PreparedGlows.end(),
                           [&cam](const PreparedGlow& g) { return g.camera == &cam; });
    if (it == m_PreparedGlows.end()) return;
    ++m_Stats.cameras;
    m_CameraOrder.push_back(cam.gameObject()->name());
    const Rect pixels = base.pixelRect();
    GlowDesc desc;
    desc.source = it->target;
    desc.target = base.targetTexture();
    desc.x = int(pixels.x + 0.5f);
    desc.y = int(pixels.y + 0.5f);
    desc.width = int(pixels.width + 0.5f);
    desc.height = int(pixels.height + 0.5f);
    desc.intensity = cam.glow().intensity;
    desc.veil = cam.glow().veil;
    m_Device->AddGlow(desc);
}

// Fills m_Items with the sorted draws of one camera, replacing those of the previous view. The
// caller must submit them before calling again.
void RenderSystem::CollectItems(Camera& cam, const CameraProjection& proj, const ViewDesc& view) {
    RenderContext ctx;
    ctx.camera = &cam;
    ctx.projection = proj;
    ctx.cameraPosition = proj.position;
    ctx.cameraForward = proj.rotation * Vector3::forward;
    ctx.cameraRight = proj.rotation * Vector3::right;
    ctx.cameraUp = proj.rotation * Vector3::up;
    ctx.viewProjection = view.viewProjection;
    ctx.drawsPixels = m_Device->drawsPixels();
    ctx.pool = &m_Pool;
    ctx.items = &m_Items;
    m_Items.clear();

    // Taken from the view's own matrix, so culling matches exactly what the view will show.
    const Frustum frustum = Frustum::FromViewProjection(view.viewProjection);
    const int mask = cam.cullingMask();
    for (Renderer* r : ActiveRenderers()) {
        // Counted per view and before any test: 10 active renderers seen through 2 views add 20.
        ++m_Stats.renderersConsidered;
        const int layer = r->gameObject()->layer();
        // Each layer is one bit of the mask: layer 3 is bit value 8, so a mask of 9 accepts layers
        // 0 and 3.
        if ((mask & (1 << layer)) == 0) continue;
        Bounds b;
        // False means there is nothing to draw, and b must not be used.
        if (!r->CullingBounds(b, ctx)) continue;
        if (!frustum.Intersects(b.center, b.extents)) continue;
        ++m_Stats.renderersDrawn;
        // Marked once culling passes, even if Collect then adds no items.
        r->MarkVisibleInternal(m_Frame);
        r->Collect(ctx);
    }

    // Opaque front to back (less overdraw), transparent back to front; the queue first. The keys
    // are sorted, not the items: an item carries a whole draw call.
    m_SortKeys.clear();
    m_SortKeys.reserve(m_Items.size());
    for (uint32_t i = 0; i < uint32_t(m_Items.size()); ++i) {
        const DrawItem& it = m_Items[i];
        // The last value is the item's place in m_Items, which leads back from the sorted key to
        // its draw.
        m_SortKeys.push_back({it.queue, it.sortingOrder, it.depth, it.call.material, it.seq, i});
    }
    // Within one queue, opaque depths 5 and 2 draw as 2, 5 and transparent ones as 5, 2. The
    // sorting order counts only for transparent items, ahead of depth. Comparing material pointers
    // merely puts equal ones side by side, and seq settles remaining ties because std::sort does
    // not keep the order of equal keys.
    std::sort(m_SortKeys.begin(), m_SortKeys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        const bool transparent = a.queue >= RenderQueue::kFirstTransparent;
        if (transparent) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.depth != b.depth) return a.depth > b.depth;
        } else {
            if (a.depth != b.depth) return a.depth < b.depth;
            if (a.material != b.material) return a.material < b.material;
        }
        return a.seq < b.seq;
    });
    m_Sorted.clear();
    m_Sorted.reserve(m_Items.size());
    // Items are moved out one by one, each index occurring once, and the swap keeps both buffers
    // for the next view.
    for (const SortKey& k : m_SortKeys) m_Sorted.push_back(std::move(m_Items[k.index]));
    m_Items.swap(m_Sorted);
}

void RenderSystem::GatherCanvases() {
    // Once a frame: which canvases show is asked of each once, not once per camera.
    m_VisibleCanvases.clear();
    for (CanvasSource* c : CanvasSource::AllInternal())
        if (c->canvasVisible()) m_VisibleCanvases.push_back(c);
    // The sorting order decides first and the serial breaks ties. DrawCanvases filters this list
    // without sorting again, so the order set here is the order drawn.
    std::stable_sort(m_VisibleCanvases.begin(), m_VisibleCanvases.end(),
                     [](const CanvasSource* a, const CanvasSource* b) {
                         if (a->canvasSortingOrder() != b->canvasSortingOrder())
                             return a->canvasSortingOrder() < b->canvasSortingOrder();
                         return a->canvasSerialInternal() < b->canvasSerialInternal();
                     });
}

// Draws the visible canvases attached to the given camera into the view already begun. A null
// camera selects the screen overlay canvases, for which the layer mask is not consulted.
void RenderSystem::DrawCanvases(const Camera* camera, int layerMask, const ViewDesc&) {
    std::vector<CanvasSource*>& canvases = m_CameraCanvases;
    canvases.clear();
    for (CanvasSource* c : m_VisibleCanvases) {
        if (c->canvasCamera() != camera) continue;
        if (camera && (layerMask & (1 << c->canvasLayer())) == 0) continue;
        canvases.push_back(c);
    }
    if (!m_Device->takesDraws()) {
        // Their rects still settle as drawing would leave them.
        for (CanvasSource* c : canvases) c->LayOutForDrawing();
        return;
    }
    CanvasView cv{camera, Screen::width(), Screen::height()};
    for (CanvasSource* c : canvases) {
        m_CanvasDraws.clear();
        c->EmitCanvasDraws(cv, m_CanvasDraws);
        for (DrawCall& d : m_CanvasDraws) {
            // Overlay canvases lie flat on the screen, so their drawing order alone decides what
            // covers what.
            if (!camera) d.depthTest = false;
            m_Device->Draw(d);
            ++m_Stats.draws;
        }
    }
}

void RenderSystem::DrawOverlayCanvases() {
    bool any = false;
    for (CanvasSource* c : m_VisibleCanvases)
        if (!c->canvasCamera()) any = true;
    // Without an overlay canvas no view is begun, which spares the device an empty pass.
    if (!any) return;
    ViewDesc view;
    view.label = "ScreenOverlay";
    view.width = Screen::width();
    view.height = Screen::height();
    // One unit is one pixel with the origin at the bottom left: on a 1280 x 720 screen, x runs
    // from 0 to 1280 and y from 0 to 720.
    view.viewProjection = Matrix4x4::Ortho(0, float(view.width), 0, float(view.height), -1000.0f, 1000.0f);
    view.inverseViewProjection = view.viewProjection.inverse();
    view.orthographic = true;
    view.clearDepth = true;
    m_Device->BeginView(view);
    DrawCanvases(nullptr, -1, view);
}

// Only queues the path; the next RenderFrame to finish writes it.
void RenderSystem::RequestScreenshot(std::string path) {
    m_Screenshots.push_back(std::move(path));
}

bool RenderSystem::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    return m_Device->ReadPixels(rgba, width, height);
}

void RenderSystem::WriteScreenshots() {
    if (m_Screenshots.empty()) return;
    std::vector<std::string> paths;
    // Taking the whole list first means each request is tried once: a failed one is counted and
    // logged, not repeated next frame.
    paths.swap(m_Screenshots);
    if (!m_Device->drawsPixels()) {
        for (const std::string& p : paths)
            Debug::LogWarningFormat(
                "Screenshot {} not written: nothing is drawn without a GPU (headless run)", p);
        m_ScreenshotsFailed += int(paths.size());
        return;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // The frame is read back once and the same pixels serve every requested path.
    if (!m_Device->ReadPixels(rgba, w, h)) {
        for (const std::string& p : paths)
            Debug::LogErrorFormat("Screenshot {} not written: the frame could not be read", p);
        m_ScreenshotsFailed += int(paths.size());
        return;
    }
    for (const std::string& p : paths) {
        std::string err;
        // Each file succeeds or fails on its own, so one bad path does not stop the others.
        if (WritePng(p, rgba, w, h, &err)) {
            Debug::LogFormat("Screenshot written to {} ({} x {})", p, w, h);
            ++m_ScreenshotsWritten;
        } else {
            Debug::LogErrorFormat("Screenshot {} not written: {}", p, err);
            ++m_ScreenshotsFailed;
        }
    }
}

}  // namespace engine
