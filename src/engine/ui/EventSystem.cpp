/*
 * Keeps enabled event systems in a shared stack whose last live entry is current, and lets only
 * that one process pointer input in Update. Update refreshes the canvas layout where needed, then
 * hands over to the input module on its own object. RaycastAll gathers the hits of the active
 * raycasters into one list, topmost first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInputModule.h"

namespace engine {

namespace {
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}
}  // namespace

void EventSystem::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("pixelDragThreshold", pixelDragThreshold);
}

EventSystem* EventSystem::current() {
    auto& s = Systems();
    while (!s.empty() && !s.back()) s.pop_back();
    return s.empty() ? nullptr : s.back().get();
}

void EventSystem::OnEnable() {
    auto& s = Systems();
    // Taking out an earlier entry first keeps one per system, and the newly enabled system ends up
    // last, so it becomes current.
    s.erase(std::remove(s.begin(), s.end(), Ref<EventSystem>(this)), s.end());
    s.push_back(this);
}

void EventSystem::OnDisable() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), Ref<EventSystem>(this)), s.end());
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const {
    out.clear();
    for (BaseRaycaster* r : BaseRaycaster::ActiveRaycasters()) r->Raycast(e, out);
    // Topmost first: overlays over camera canvases, then sorting order, then draw order.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.renderOrder != b.renderOrder) return a.renderOrder > b.renderOrder;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // Depth counts only between hits of one module; across modules the nearer distance wins.
        if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
        if (a.distance != b.distance) return a.distance < b.distance;
        // Full ties keep the order in which the raycasters added them, because the sort is stable.
        return false;
    });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto* module = GetComponent<PointerInputModule>();
    if (!module) return false;
    const PointerEventData* e = module->GetPointerData(pointerId);
    return e && e->pointerEnter;
}

void EventSystem::Update() {
    if (current() != this) return;
    auto* module = GetComponent<PointerInputModule>();
    // An object without an input module gets one here, on the first update as the current system.
    if (!module) module = gameObject()->AddComponent<PointerInputModule>();
    if (!module->isActiveAndEnabled()) return;
    // Hit tests see the layout last drawn, or a newer one where rects have moved since.
    Canvas::UpdateCanvases(Canvas::LayoutDemand::IfChanged);
    module->Process();
}

}  // namespace engine
