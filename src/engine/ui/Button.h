#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Calls onClick when clicked while interactable; a disabled button still takes the click, so
// nothing behind it gets it either.
class Button final : public Selectable, public IPointerClickHandler {
    LS_COMPONENT(Button, Selectable)
public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
