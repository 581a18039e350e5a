#pragma once
// A view into the scene. Base cameras draw in depth order, each clearing as its clear flags say;
// overlay cameras listed in a base camera's stack draw right after it, over its picture, in
// depth order. Conversions between world, viewport and screen points need no GPU.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class CameraRenderType { Base = 0, Overlay = 1 };

// A glow camera draws, from its own view, only what is marked to glow (see
// Material::glowStrength) into a target `downsample` times smaller than its base camera's
// picture, blurs it and adds its light over that picture. It is drawn where an overlay is
// (in its base camera's stack, by depth). Renderers that draw no pixels skip it.
struct CameraGlow {
    bool enabled = false;
    int downsample = 4;      // 1 = full size
    float intensity = 1.0f;  // light added per unit of blurred glow
    float spread = 1.0f;     // blur step, in texels of the small target
    int passes = 2;          // blur rounds (each one horizontal and one vertical)
    float veil = 0.5f;       // how much the halo tints what is behind it (shows on bright ground)
};

class Camera : public Behaviour {
    LS_COMPONENT(Camera, Behaviour)
public:
    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return int(allCameras().size()); }

    float fieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return m_Near; }
    void SetNearClipPlane(float d) { m_Near = d; }
    float farClipPlane() const { return m_Far; }
    void SetFarClipPlane(float d) { m_Far = d; }
    bool orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool o) { m_Orthographic = o; }
    float orthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float s) { m_OrthographicSize = s; }
    float depth() const { return m_Depth; }
    void SetDepth(float d) { m_Depth = d; }
    CameraClearFlags clearFlags() const { return m_ClearFlags; }
    void SetClearFlags(CameraClearFlags f) { m_ClearFlags = f; }
    Color backgroundColor() const { return m_Background; }
    void SetBackgroundColor(Color c) { m_Background = c; }
    // Layers drawn: bit n for layer n.
    int cullingMask() const { return m_CullingMask.value; }
    void SetCullingMask(int mask) { m_CullingMask.value = mask; }
    // Normalised viewport rectangle on the screen (or target texture).
    Rect rect() const { return m_Rect; }
    void SetRect(Rect r) { m_Rect = r; }
    RenderTexture* targetTexture() const { return m_Target.get(); }
    void SetTargetTexture(RenderTexture* t) { m_Target = t; }

    const CameraGlow& glow() const { return m_Glow; }
    void SetGlow(const CameraGlow& g) { m_Glow = g; }

    CameraRenderType renderType() const { return m_RenderType; }
    void SetRenderType(CameraRenderType t) { m_RenderType = t; }
    // The overlay cameras drawn over this one. Destroyed cameras drop out by themselves.
    const std::vector<Ref<Camera>>& cameraStack() const { return m_Stack; }
    void AddToStack(Camera* overlay);
    void RemoveFromStack(Camera* overlay);
    void ClearStack() { m_Stack.clear(); }

    // In pixels of the screen or of the target texture.
    Rect pixelRect() const;
    int pixelWidth() const { return int(pixelRect().width); }
    int pixelHeight() const { return int(pixelRect().height); }
    float aspect() const;

    // Left-handed view space (the camera looks down +Z) and GL clip space.
    Matrix4x4 worldToCameraMatrix() const { return projectionInfo().worldToCamera(); }
    Matrix4x4 cameraToWorldMatrix() const { return projectionInfo().cameraToWorld(); }
    Matrix4x4 projectionMatrix() const { return projectionInfo().projection(); }
    // Everything the conversions need, for this frame's transform and screen size.
    CameraProjection projectionInfo() const;

    Vector3 WorldToScreenPoint(Vector3 p) const { return projectionInfo().WorldToScreenPoint(p); }
    Vector3 ScreenToWorldPoint(Vector3 p) const { return projectionInfo().ScreenToWorldPoint(p); }
    Vector3 WorldToViewportPoint(Vector3 p) const { return projectionInfo().WorldToViewportPoint(p); }
    Vector3 ViewportToWorldPoint(Vector3 p) const { return projectionInfo().ViewportToWorldPoint(p); }
    Vector3 ScreenToViewportPoint(Vector3 p) const { return projectionInfo().ScreenToViewportPoint(p); }
    Vector3 ViewportToScreenPoint(Vector3 p) const { return projectionInfo().ViewportToScreenPoint(p); }
    Ray ScreenPointToRay(Vector3 p) const { return projectionInfo().ScreenPointToRay(p); }
    Ray ViewportPointToRay(Vector3 p) const { return projectionInfo().ViewportPointToRay(p); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    // Registration order, for stable sorting among equal depths.
    uint64_t enableSerial() const { return m_EnableSerial; }

private:
    float m_FieldOfView = 60.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_Depth = 0.0f;
    CameraClearFlags m_ClearFlags = CameraClearFlags::Skybox;
    Color m_Background{0.19f, 0.30f, 0.47f, 0.0f};
    LayerMask m_CullingMask{-1};
    Rect m_Rect{0, 0, 1, 1};
    Ref<RenderTexture> m_Target;
    CameraRenderType m_RenderType = CameraRenderType::Base;
    std::vector<Ref<Camera>> m_Stack;
    CameraGlow m_Glow;
    uint64_t m_EnableSerial = 0;
};

}  // namespace engine
