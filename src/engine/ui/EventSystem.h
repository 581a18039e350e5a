#pragma once
// Routes pointers to the UI: every frame its input module turns pointer samples into enter,
// exit, down, up, click and drag events on the topmost raycast target under each pointer.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerInputModule;

class EventSystem final : public Behaviour {
    LS_COMPONENT(EventSystem, Behaviour)
public:
    int pixelDragThreshold = 10;

    void VisitFields(FieldVisitor& v) override;

    // The enabled event system (the most recently enabled one), or null.
    static EventSystem* current();

    // Every hit under the pointer, topmost first.
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const;
    // Whether the pointer (the mouse for -1, else a finger id) is over a UI raycast target.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseLeftId) const;

    GameObject* currentSelectedGameObject() const { return m_Selected.get(); }
    void SetSelectedGameObject(GameObject* go) { m_Selected = go; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<GameObject> m_Selected;
};

}  // namespace engine
