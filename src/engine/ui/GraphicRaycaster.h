#pragma once
// Raycasts the graphics of its canvas (nested canvases included) that are raycast targets.
#include "engine/ui/BaseRaycaster.h"

namespace engine {

class Canvas;

class GraphicRaycaster final : public BaseRaycaster {
    LS_COMPONENT(GraphicRaycaster, BaseRaycaster)
public:
    bool ignoreReversedGraphics = true;

    void VisitFields(FieldVisitor& v) override;
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& out) override;
    const Camera* eventCamera() const override;
    int renderOrderPriority() const override;
    int sortOrderPriority() const override;

private:
    Canvas* canvas() const;
};

}  // namespace engine
