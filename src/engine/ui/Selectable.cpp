#include "engine/ui/Selectable.h"

#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/RefCodec.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Selectable::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(gameObject()).interactable;
}

SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_PointerDown && m_PointerInside) return SelectionState::Pressed;
    if (m_PointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_PointerInside = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    m_PointerInside = false;
}
void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) m_PointerDown = true;
}
void Selectable::OnPointerUp(PointerEventData&) {
    m_PointerDown = false;
}
void Selectable::OnDisable() {
    m_PointerInside = false;
    m_PointerDown = false;
}

}  // namespace engine
