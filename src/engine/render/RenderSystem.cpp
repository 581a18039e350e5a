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
RenderSystem* g_Installed = nullptr;

bool CameraDrawable(const Camera* c) {
    return c && c->isActiveAndEnabled();
}

bool DepthOrder(const Camera* a, const Camera* b) {
    if (a->depth() != b->depth()) return a->depth() < b->depth();
    return a->enableSerial() < b->enableSerial();
}
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : m_Device(std::move(device)) {
    if (!m_Device) m_Device = CreateNullDevice();
    g_Installed = this;
}

RenderSystem::~RenderSystem() {
    if (g_Installed == this) g_Installed = nullptr;
}

RenderSystem* RenderSystem::Get() {
    return g_Installed;
}

void RenderSystem::OnShutdown() {
    m_Items.clear();
    m_CanvasDraws.clear();
}

void RenderSystem::OnLateUpdate() {
    SimulateParticleSystems();
}

void RenderSystem::OnRender() {
    RenderFrame();
}

void RenderSystem::RenderFrame() {
    ++m_Frame;
    Renderer::SetRenderedFrameInternal(m_Frame);
    m_Stats = {};
    m_CameraOrder.clear();
    m_Pool.Reset();
    m_Device->BeginFrame(Screen::width(), Screen::height());

    // Cameras that some base camera stacks are drawn only as its overlays.
    std::vector<Camera*> cameras = Camera::allCameras();
    std::vector<Camera*> stacked;
    for (Camera* c : cameras)
        for (const Ref<Camera>& o : c->cameraStack())
            if (Camera* oc = o.get(); oc && oc != c) stacked.push_back(oc);
    std::vector<Camera*> bases;
    for (Camera* c : cameras) {
        if (!CameraDrawable(c) || c->renderType() == CameraRenderType::Overlay) continue;
        if (std::find(stacked.begin(), stacked.end(), c) != stacked.end()) continue;
        bases.push_back(c);
    }
    std::stable_sort(bases.begin(), bases.end(), DepthOrder);
    for (Camera* base : bases) {
        RenderCamera(*base, base, false);
        std::vector<Camera*> overlays;
        for (const Ref<Camera>& o : base->cameraStack())
            if (Camera* oc = o.get(); CameraDrawable(oc) && oc != base) overlays.push_back(oc);
        std::stable_sort(overlays.begin(), overlays.end(),
                         [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
        for (Camera* o : overlays) RenderCamera(*o, base, true);
    }
    DrawOverlayCanvases();
    m_Device->EndFrame();
    WriteScreenshots();
}

void RenderSystem::RenderCamera(Camera& cam, Camera* base, bool overlay) {
    ++m_Stats.cameras;
    m_CameraOrder.push_back(cam.gameObject()->name());

    // An overlay draws into its base camera's picture: same target, same rectangle.
    CameraProjection proj = cam.projectionInfo();
    const Rect pixels = base->pixelRect();
    proj.pixelRect = pixels;
    ViewDesc view;
    view.label = cam.gameObject()->name();
    view.target = base->targetTexture();
    view.x = int(pixels.x + 0.5f);
    view.y = int(pixels.y + 0.5f);
    view.width = int(pixels.width + 0.5f);
    view.height = int(pixels.height + 0.5f);
    view.viewProjection = proj.viewProjection();
    view.inverseViewProjection = view.viewProjection.inverse();
    view.cameraPosition = proj.position;
    view.orthographic = proj.orthographic;
    const CameraClearFlags flags = cam.clearFlags();
    if (overlay) {
        view.clearDepth = flags != CameraClearFlags::Nothing;
    } else {
        view.drawSky = flags == CameraClearFlags::Skybox;
        view.clearColor = flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox;
        view.clearDepth = flags != CameraClearFlags::Nothing;
    }
    view.background = cam.backgroundColor();
    view.sky = {RenderSettings::skyTopColor, RenderSettings::skyHorizonColor, RenderSettings::skyGroundColor};
    view.lighting.ambientSky = RenderSettings::ambientSkyColor;
    view.lighting.ambientGround = RenderSettings::ambientGroundColor;
    if (Light* sun = Light::MainDirectional()) {
        // Light travels along the light's forward; the shader wants the way back to it.
        view.lighting.toLight = -(sun->transform()->forward());
        view.lighting.lightColor = sun->color() * sun->intensity();
    }
    if (view.width <= 0 || view.height <= 0) return;
    m_Device->BeginView(view);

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

    const Frustum frustum = Frustum::FromViewProjection(view.viewProjection);
    const int mask = cam.cullingMask();
    for (Renderer* r : ActiveRenderers()) {
        ++m_Stats.renderersConsidered;
        const int layer = r->gameObject()->layer();
        if ((mask & (1 << layer)) == 0) continue;
        Bounds b;
        if (!r->CullingBounds(b, ctx)) continue;
        if (!frustum.Intersects(b.center, b.extents)) continue;
        ++m_Stats.renderersDrawn;
        r->MarkVisibleInternal(m_Frame);
        r->Collect(ctx);
    }

    // Opaque front to back (less overdraw), transparent back to front; the queue first.
    std::sort(m_Items.begin(), m_Items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        const bool transparent = a.queue >= RenderQueue::kFirstTransparent;
        if (transparent) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.depth != b.depth) return a.depth > b.depth;
        } else {
            if (a.depth != b.depth) return a.depth < b.depth;
            if (a.call.material != b.call.material) return a.call.material < b.call.material;
        }
        return a.seq < b.seq;
    });
    for (const DrawItem& item : m_Items) {
        m_Device->Draw(item.call);
        ++m_Stats.draws;
    }
    DrawCanvases(&cam, mask, view);
}

void RenderSystem::DrawCanvases(const Camera* camera, int layerMask, const ViewDesc&) {
    std::vector<CanvasSource*> canvases;
    for (CanvasSource* c : CanvasSource::AllInternal()) {
        if (!c->canvasVisible() || c->canvasCamera() != camera) continue;
        if (camera && (layerMask & (1 << c->canvasLayer())) == 0) continue;
        canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasSource* a, const CanvasSource* b) {
        if (a->canvasSortingOrder() != b->canvasSortingOrder())
            return a->canvasSortingOrder() < b->canvasSortingOrder();
        return a->canvasSerialInternal() < b->canvasSerialInternal();
    });
    CanvasView cv{camera, Screen::width(), Screen::height()};
    for (CanvasSource* c : canvases) {
        m_CanvasDraws.clear();
        c->EmitCanvasDraws(cv, m_CanvasDraws);
        for (DrawCall& d : m_CanvasDraws) {
            if (!camera) d.depthTest = false;
            m_Device->Draw(d);
            ++m_Stats.draws;
        }
    }
}

void RenderSystem::DrawOverlayCanvases() {
    bool any = false;
    for (CanvasSource* c : CanvasSource::AllInternal())
        if (c->canvasVisible() && !c->canvasCamera()) any = true;
    if (!any) return;
    ViewDesc view;
    view.label = "ScreenOverlay";
    view.width = Screen::width();
    view.height = Screen::height();
    view.viewProjection = Matrix4x4::Ortho(0, float(view.width), 0, float(view.height), -1000.0f, 1000.0f);
    view.inverseViewProjection = view.viewProjection.inverse();
    view.orthographic = true;
    view.clearDepth = true;
    m_Device->BeginView(view);
    DrawCanvases(nullptr, -1, view);
}

void RenderSystem::RequestScreenshot(std::string path) {
    m_Screenshots.push_back(std::move(path));
}

bool RenderSystem::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    return m_Device->ReadPixels(rgba, width, height);
}

void RenderSystem::WriteScreenshots() {
    if (m_Screenshots.empty()) return;
    std::vector<std::string> paths;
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
    if (!m_Device->ReadPixels(rgba, w, h)) {
        for (const std::string& p : paths)
            Debug::LogErrorFormat("Screenshot {} not written: the frame could not be read", p);
        m_ScreenshotsFailed += int(paths.size());
        return;
    }
    for (const std::string& p : paths) {
        std::string err;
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
