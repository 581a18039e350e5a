#pragma once
// Finds what a pointer is over. Each canvas with a GraphicRaycaster is one; the event system
// asks all of them and sorts the hits, topmost first.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Camera;

class BaseRaycaster : public Behaviour {
    LS_COMPONENT(BaseRaycaster, Behaviour)

    virtual void Raycast(const PointerEventData& e, std::vector<RaycastResult>& out) = 0;
    virtual const Camera* eventCamera() const = 0;
    // Overlay canvases answer above anything a camera sees.
    virtual int renderOrderPriority() const { return 0; }
    virtual int sortOrderPriority() const { return 0; }

    static std::vector<BaseRaycaster*> ActiveRaycasters();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
