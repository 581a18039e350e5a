/*
 * Flattens the object tree under a canvas into a list in draw order, then tests each graphic in it
 * against the pointer and appends a result for each hit. Hits come out back to front, and each
 * carries the depth, sorting order and render order needed to rank it against the others. Testing
 * also stamps the graphics with their depth.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GraphicRaycaster::VisitFields(FieldVisitor& v) {
    BaseRaycaster::VisitFields(v);
    v.Field("ignoreReversedGraphics", ignoreReversedGraphics);
}

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

const Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    // Overlays draw last, so they answer first.
    return c && c->rootCanvas()->renderMode == CanvasRenderMode::ScreenSpaceOverlay
               ? std::numeric_limits<int>::max() / 2
               : 0;
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    return c ? c->effectiveSortingOrder() : 0;
}

namespace {

// Depth-first, in draw order; nested canvases keep their own sorting order.
void Walk(GameObject* go, std::vector<std::pair<Graphic*, Canvas*>>& out, Canvas* canvas, bool top) {
    // An inactive object hides its whole subtree from the pointer.
    if (!go->activeInHierarchy()) return;
    // A disabled canvas does not take over: the graphics below it stay with the canvas handed
    // down.
    if (auto* c = go->GetComponent<Canvas>(); c && c->enabled()) {
        // A nested canvas with a raycaster of its own answers for itself.
        if (auto* r = go->GetComponent<GraphicRaycaster>(); !top && r && r->isActiveAndEnabled()) return;
        canvas = c;
    }
    std::vector<Graphic*> gs;
    go->GetComponents(gs);
    // An object's graphics go in before its children's, so a child gets a higher index and counts
    // as drawn on top.
    for (Graphic* g : gs) out.push_back({g, canvas});
    for (Transform* child : go->transform()->children()) Walk(child->gameObject(), out, canvas, false);
}

}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& e, std::vector<RaycastResult>& out) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    const Camera* cam = eventCamera();
    std::vector<std::pair<Graphic*, Canvas*>> graphics;
    // The top flag exempts the starting object, whose own raycaster would otherwise end the walk
    // at once.
    Walk(gameObject(), graphics, c, true);
    for (size_t i = 0; i < graphics.size(); ++i) {
        auto [g, owner] = graphics[i];
        // The depth is stored before the hit tests, so graphics the pointer misses get one as
        // well. It counts from 0 in each raycast.
        g->SetDepthInternal(static_cast<int>(i));
        if (!g->raycastTarget || !g->Raycast(e.position, cam)) continue;
        Transform* t = g->transform();
        // Without a camera the view direction is taken as +z. A graphic seen exactly edge-on gives
        // a dot product of 0 and is skipped like a reversed one.
        Vector3 toward = cam && cam->transform() ? cam->transform()->forward() : Vector3{0, 0, 1};
        // A graphic turned away from the viewer is not hit.
        if (ignoreReversedGraphics && Vector3::Dot(toward, t->forward()) <= 0) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.depth = static_cast<int>(i);
        // Taken from the nearest enabled canvas, which may be a nested one with an order of its
        // own.
        r.sortingOrder = owner->effectiveSortingOrder();
        r.renderOrder = renderOrderPriority();
        r.screenPosition = e.position;
        r.worldPosition = t->position();
        // Depth along the view direction, not the straight-line distance to the camera.
        if (cam && cam->transform())
            r.distance = Vector3::Dot(t->position() - cam->transform()->position(), toward);
        out.push_back(r);
    }
}

}  // namespace engine
