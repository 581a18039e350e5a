#pragma once
// The render server: each frame it simulates particles, then for every base camera in depth
// order (and the overlay cameras of its stack after it) clears, culls renderers by layer mask
// and frustum, sorts (opaque front to back, transparent back to front) and submits to the
// device; screen-overlay canvases come last. A screenshot request reads the frame back.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class CanvasSource;
class RenderTexture;
struct CameraProjection;

struct RenderFrameStats {
    int cameras = 0;
    int renderersConsidered = 0;
    int renderersDrawn = 0;
    int draws = 0;
};

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderDevice> device);
    ~RenderSystem() override;

    static RenderSystem* Get();  // the installed one, or null

    RenderDevice& device() { return *m_Device; }
    const RenderFrameStats& lastFrameStats() const { return m_Stats; }

    void OnLateUpdate() override;
    void OnRender() override;
    void OnShutdown() override;

    // Draws one frame now (benchmarks, tools). OnRender calls it.
    void RenderFrame();

    // The PNG is written after this frame is drawn. Headless runs have no pixels: the request
    // is refused with a warning.
    void RequestScreenshot(std::string path);
    // The RGBA pixels of the last frame, top row first; false headless.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    int screenshotsWritten() const { return m_ScreenshotsWritten; }
    int screenshotsFailed() const { return m_ScreenshotsFailed; }

    // The order cameras were drawn in the last frame (names), for tests.
    const std::vector<std::string>& lastCameraOrder() const { return m_CameraOrder; }

private:
    void RenderCamera(Camera& cam, Camera* base, bool overlay);
    // A glow camera in two steps: its small target drawn and blurred before the base camera,
    // then its light added where the camera stands in the stack.
    void PrepareGlow(Camera& cam, Camera& base);
    void AddGlow(Camera& cam, Camera& base);
    // The renderers the camera sees, culled and sorted into m_Items.
    void CollectItems(Camera& cam, const CameraProjection& proj, const ViewDesc& view);
    static void SetEnvironment(ViewDesc& view);
    void GatherCanvases();
    void DrawCanvases(const Camera* camera, int layerMask, const ViewDesc& view);
    void DrawOverlayCanvases();
    void WriteScreenshots();

    std::unique_ptr<RenderDevice> m_Device;
    struct PreparedGlow {
        const Camera* camera = nullptr;
        RenderTexture* target = nullptr;
    };
    std::vector<std::unique_ptr<RenderTexture>> m_GlowTargets;  // one per glow camera of a base
    std::vector<PreparedGlow> m_PreparedGlows;
    TransientMeshPool m_Pool;
    std::vector<DrawItem> m_Items;
    struct SortKey {
        int queue, sortingOrder;
        float depth;
        const Material* material;
        uint32_t seq, index;
    };
    std::vector<SortKey> m_SortKeys;
    std::vector<DrawItem> m_Sorted;
    std::vector<DrawCall> m_CanvasDraws;
    std::vector<Camera*> m_Cameras, m_Stacked, m_Bases, m_Overlays;  // the frame's camera order
    std::vector<CanvasSource*> m_VisibleCanvases;                    // this frame's, in drawing order
    std::vector<CanvasSource*> m_CameraCanvases;                     // those of the camera being drawn
    std::vector<std::string> m_Screenshots;
    std::vector<std::string> m_CameraOrder;
    RenderFrameStats m_Stats;
    int m_Frame = 0;
    int m_ScreenshotsWritten = 0;
    int m_ScreenshotsFailed = 0;
};

}  // namespace engine
