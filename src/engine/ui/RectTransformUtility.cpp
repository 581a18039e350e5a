#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Ray ScreenRay(const Camera* cam, Vector2 p) {
    if (cam) return cam->ScreenPointToRay({p.x, p.y, 0});
    // Overlay canvases live in screen space: pixels in x and y, looking along +z.
    return Ray({p.x, p.y, -100000.0f}, {0, 0, 1});
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
    if (!rect) return false;
    const Transform* t = rect->transform();
    Plane plane(t->forward(), t->position());
    Ray ray = ScreenRay(cam, screenPoint);
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return false;  // edge on, or behind the camera
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    Vector3 local = rect->transform()->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* cam) {
    if (!rect) return false;
    // Placed first: the point is taken into the transform the rect drives, which a parent
    // changed since the last drawn frame may not have moved yet.
    const Rect r = rect->rect();
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    return r.Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransformUtility::PlaceOverWorldPoint(RectTransform* element, Vector3 world,
                                               const Camera& worldCamera, const Camera* canvasCamera) {
    if (!element) return false;
    Vector3 screen = worldCamera.WorldToScreenPoint(world);
    if (screen.z <= 0) return false;
    RectTransform* parent = element->parentRect();
    if (!parent) return false;
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(parent, {screen.x, screen.y}, canvasCamera, local)) return false;
    // From the parent's pivot to the point the anchors and pivot refer to.
    Rect pr = parent->rect();
    Vector2 aMin = pr.min() + Vector2::Scale(element->anchorMin(), pr.size());
    Vector2 aMax = pr.min() + Vector2::Scale(element->anchorMax(), pr.size());
    Vector2 reference = aMin + Vector2::Scale(aMax - aMin, element->pivot());
    element->SetAnchoredPosition(local - reference);
    return true;
}

}  // namespace engine
