#pragma once
// The root of a UI tree. A root canvas sizes and places its rect every frame: over the whole
// screen (overlay), on a plane in front of a camera, or freely in the world. Nested canvases
// may override the sorting order of their part of the tree.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2Int.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasSource.h"
#include "engine/render/RenderContext.h"

namespace engine {

class RectTransform;
class CanvasScaler;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Behaviour, public CanvasSource {
    LS_COMPONENT(Canvas, Behaviour)
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    float planeDistance = 100.0f;  // camera mode
    // Camera mode: the camera whose view the canvas fills (without one it acts as an overlay).
    Ref<Camera> worldCamera;

    void VisitFields(FieldVisitor& v) override;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The order this canvas sorts by: its own for roots and overriding canvases, else its parent's.
    int effectiveSortingOrder() const;
    float scaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float f) { m_ScaleFactor = f; }
    Rect pixelRect() const;
    // The camera raycasts and conversions use: null for overlays (and camera mode without one).
    const Camera* eventCamera() const;

    // Sizes and places a root canvas for the current screen (scaler included).
    void UpdateRootLayout();

    // Every enabled canvas, in no particular order.
    static std::vector<Canvas*> ActiveCanvases();
    // Lays out every root canvas and the layout groups below them.
    static void ForceUpdateCanvases();
    // Lays out once per frame (after the behaviours' updates), and again only where rects or
    // the screen changed since: hit tests and drawing ask for IfChanged.
    enum class LayoutDemand { OncePerFrame, IfChanged };
    static void UpdateCanvases(LayoutDemand demand);
    // Full layout passes since start-up (tests).
    static uint64_t layoutPassesInternal() { return s_LayoutPasses; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnAttachedInternal() override;
    void OnDestroyInternal() override;

    // Drawing, for the renderer: a root canvas draws every graphic below it in hierarchy
    // order (nested canvases included), clipped by the masks above each.
    const Camera* canvasCamera() const override;
    int canvasSortingOrder() const override { return sortingOrder; }
    int canvasLayer() const override;
    bool canvasVisible() const override;
    void EmitCanvasDraws(const CanvasView& view, std::vector<DrawCall>& out) override;
    void LayOutForDrawing() override;

private:
    CanvasScaler* scaler() const;
    RectTransform* ownRect() const;

    float m_ScaleFactor = 1.0f;
    // Kept between changes of the canvases or scalers anywhere (see isRootCanvas, scaler).
    mutable Ref<CanvasScaler> m_Scaler;
    mutable uint64_t m_ScalerSeen = 0;
    mutable Ref<RectTransform> m_RectTransform;
    mutable bool m_IsRoot = false;
    mutable uint64_t m_RootSeen = 0;
    static inline uint64_t s_CanvasChanges = 1;
    TransientMeshPool m_Meshes;

    static inline uint64_t s_LayoutPasses = 0;
    static inline int s_LaidOutFrame = -1;
    static inline Vector2Int s_LaidOutScreen{-1, -1};
    static inline uint64_t s_LaidOutRects = 0;
};

// The canvas a UI object belongs to (the nearest enabled one above it), or null.
Canvas* CanvasOf(const GameObject* go);

}  // namespace engine
