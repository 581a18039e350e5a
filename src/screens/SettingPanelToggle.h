#pragma once
// One on/off switch of the settings screen: a toggle whose knob slides and changes its look.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Sprite;
class Toggle;
}  // namespace engine

namespace game {

class SettingPanelToggle : public engine::Behaviour {
    LS_COMPONENT(SettingPanelToggle, engine::Behaviour)

    static constexpr float KnobMoveTime = 0.2f;

    engine::Ref<engine::Toggle> toggle;  // its own toggle when not set
    engine::Ref<engine::Image> handle;
    float onPos = 40;
    float offPos = -40;
    engine::Ref<engine::Sprite> onSprite;
    engine::Ref<engine::Sprite> offSprite;
    // Without knob sprites, the track shows the state by its colour.
    engine::Ref<engine::Image> track;
    engine::Color onColor{0.18f, 0.74f, 0.42f, 1};
    engine::Color offColor{0.6f, 0.65f, 0.7f, 1};
    float animTime = 0.2f;
    std::function<void(bool)> onToggleValue;

    bool isOn() const;
    // Fires the change (and so onToggleValue) only when the state changes.
    void SetIsOn(bool on);
    void OnToggleValueChange(bool isOn);

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void ShowState(bool isOn, bool animate);
};

}  // namespace game
