#pragma once
// Base of the widgets a player presses: interactable (itself and every canvas group above it),
// and the visual state a transition shows.
#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    static constexpr const char* StaticTypeName() { return "Selectable"; }
    const char* TypeName() const override { return "Selectable"; }
    using Super = Behaviour;

    bool interactable = true;
    Ref<Graphic> targetGraphic;

    void VisitFields(FieldVisitor& v) override;

    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;

protected:
    bool m_PointerInside = false;
    bool m_PointerDown = false;
};

}  // namespace engine
