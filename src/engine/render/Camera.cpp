/*
 * Tracks enabled cameras in one shared list and turns a camera's settings into the values that
 * point conversions use. OnEnable adds to the list, OnDisable and OnDestroy take out, and main and
 * allCameras read it. projectionInfo gathers transform, lens and pixelRect afresh on each call, so
 * setters have no cached result to refresh.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

namespace {
// Raw pointers that own nothing: a camera must leave the list before its memory goes.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
uint64_t g_Serial = 0;

void Unregister(Camera* c) {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

// Within these limits the tangent of half the angle stays finite and above zero.
void Camera::SetFieldOfView(float degrees) {
    m_FieldOfView = Mathf::Clamp(degrees, 1e-5f, 179.0f);
}

// Null, the camera itself and an overlay already listed are ignored, so repeated calls add it
// once.
void Camera::AddToStack(Camera* overlay) {
    if (!overlay || overlay == this) return;
    for (auto& r : m_Stack)
        if (r.get() == overlay) return;
    m_Stack.emplace_back(overlay);
}

// Empty references are swept out in the same pass.
void Camera::RemoveFromStack(Camera* overlay) {
    m_Stack.erase(std::remove_if(m_Stack.begin(), m_Stack.end(),
                                 [&](const Ref<Camera>& r) { return !r || r.get() == overlay; }),
                  m_Stack.end());
}

Rect Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    if (RenderTexture* t = m_Target.get()) {
        w = float(t->width());
        h = float(t->height());
    }
    // The viewport rectangle is clipped to the target, as the GPU would.
    const float x0 = Mathf::Clamp01(m_Rect.x), y0 = Mathf::Clamp01(m_Rect.y);
    // Edges are clamped, not the size: x 0.75 with width 0.5 on a 1000 pixel target gives 250
    // pixels starting at 750.
    const float x1 = Mathf::Clamp01(m_Rect.x + m_Rect.width), y1 = Mathf::Clamp01(m_Rect.y + m_Rect.height);
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty viewport answers 1 instead of dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

CameraProjection Camera::projectionInfo() const {
    CameraProjection p;
    p.position = transform()->position();
    p.rotation = transform()->rotation();
    p.orthographic = m_Orthographic;
    p.fieldOfView = m_FieldOfView;
    p.orthographicSize = m_OrthographicSize;
    p.nearClip = m_Near;
    p.farClip = m_Far;
    p.pixelRect = pixelRect();
    return p;
}

void Camera::OnEnable() {
    // Enabling a listed camera again moves it to the end instead of listing it twice.
    Unregister(this);
    m_EnableSerial = ++g_Serial;
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    Unregister(this);
}

// Does nothing if OnDisable has already removed the camera.
void Camera::OnDestroy() {
    Unregister(this);
}

void Camera::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("clearFlags", m_ClearFlags);
    v.Field("backgroundColor", m_Background);
    v.Field("cullingMask", m_CullingMask);
    v.Field("orthographic", m_Orthographic);
    v.Field("orthographicSize", m_OrthographicSize);
    v.Field("fieldOfView", m_FieldOfView);
    v.Field("nearClipPlane", m_Near);
    v.Field("farClipPlane", m_Far);
    v.Field("depth", m_Depth);
    v.Field("rect", m_Rect);
    v.Field("renderType", m_RenderType);
    v.Field("cameraStack", m_Stack);
    v.Field("glow", m_Glow.enabled);
    v.Field("glowDownsample", m_Glow.downsample);
    v.Field("glowIntensity", m_Glow.intensity);
    v.Field("glowSpread", m_Glow.spread);
    v.Field("glowPasses", m_Glow.passes);
    v.Field("glowVeil", m_Glow.veil);
    // Reading fills the field directly, so the loaded angle goes through the setter to be clamped.
    if (v.reading()) SetFieldOfView(m_FieldOfView);
}

}  // namespace engine
