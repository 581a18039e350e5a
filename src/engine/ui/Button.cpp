/*
 * Turns a click into onClick, marking the event used before listeners run.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    e.Use();
    onClick.Invoke();
}

}  // namespace engine
