#pragma once
// Base of the widgets a player presses: interactable (itself and every canvas group above it),
// and the visual state a transition shows.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// How a widget shows its state: tinting its target graphic, or scaling itself.
enum class Transition { None = 0, ColorTint = 1, Scale = 2 };

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // real seconds
    void VisitFields(FieldVisitor& v);
};

struct ScaleBlock {
    float highlightedScale = 1.0f;
    float pressedScale = 0.92f;
    float disabledScale = 1.0f;
    float duration = 0.08f;  // real seconds
    void VisitFields(FieldVisitor& v);
};

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
    LS_COMPONENT(Selectable, Behaviour)

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    ScaleBlock scales;

    void VisitFields(FieldVisitor& v) override;

    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;
    // The widgets active and enabled now, in the order they were enabled: no search of the
    // scenes.
    static std::vector<Selectable*> allSelectables();
    SelectionState currentSelectionState() const;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Fades the transition towards the current state.
    void Update() override;

protected:
    bool m_PointerInside = false;
    bool m_PointerDown = false;

private:
    void ApplyTransition(bool instant);
    // The tween in progress (colour and scale factor).
    Color m_FromTint = Color::white, m_ToTint = Color::white;
    float m_FromScale = 1, m_ToScale = 1, m_Elapsed = 0, m_Duration = 0;
    Vector3 m_BaseScale{1, 1, 1};
    bool m_HasState = false;
    SelectionState m_ShownState = SelectionState::Normal;
};

}  // namespace engine
