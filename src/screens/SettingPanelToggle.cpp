/*
 * Drives a sliding switch on top of an engine toggle. The listener added in Awake passes each
 * change of the toggle to OnToggleValueChange, which informs onToggleValue and then slides the
 * knob. Awake also places the knob for the starting state, without a slide and without calling
 * onToggleValue.
 */
#include "screens/SettingPanelToggle.h"

#include "anim/ZUIAnimTools.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace game {

void SettingPanelToggle::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("toggle", toggle);
    v.Field("handle", handle);
    v.Field("onPos", onPos);
    v.Field("offPos", offPos);
    v.Field("onSprite", onSprite);
    v.Field("offSprite", offSprite);
    v.Field("track", track);
    v.Field("onColor", onColor);
    v.Field("offColor", offColor);
    v.Field("animTime", animTime);
}

void SettingPanelToggle::Awake() {
    if (!toggle) toggle = GetComponent<engine::Toggle>();
    engine::Ref<SettingPanelToggle> self = this;
    if (engine::Toggle* t = toggle.get()) {
        t->onValueChanged.AddListener([self](bool on) {
            if (self) self->OnToggleValueChange(on);
        });
        ShowState(t->isOn(), false);
    }
}

bool SettingPanelToggle::isOn() const {
    engine::Toggle* t = toggle.get();
    return t && t->isOn();
}

// A call made before Awake, with toggle already set, finds no listener from this class yet: Awake
// then shows the new state, but onToggleValue is not told of it.
void SettingPanelToggle::SetIsOn(bool on) {
    if (engine::Toggle* t = toggle.get()) t->SetIsOn(on);
}

void SettingPanelToggle::OnToggleValueChange(bool on) {
    if (onToggleValue) onToggleValue(on);
    ShowState(on, true);
}

void SettingPanelToggle::ShowState(bool on, bool animate) {
    if (engine::Image* knob = handle.get()) {
        // A state without a sprite leaves the knob's present one in place.
        if (engine::Sprite* s = on ? onSprite.get() : offSprite.get()) knob->sprite = s;
        const float x = on ? onPos : offPos;
        // The knob is a UI rect: the layout places it from its anchored position.
        if (auto* rect = knob->gameObject()->GetComponent<engine::RectTransform>()) {
            if (animate) {
                auto* anim = knob->gameObject()->GetComponent<ZUIAnimTools>();
                if (!anim) anim = knob->gameObject()->AddComponent<ZUIAnimTools>();
                // Stops a slide still under way, so a quick second flip does not leave two moves
                // pulling the knob to opposite ends, 40 and -40 by default.
                anim->StopAllAnim();
                anim->RectMove(rect, {x, 0}, KnobMoveTime);
            } else {
                rect->SetAnchoredPosition({x, 0});
            }
        }
    }
    if (engine::Image* t = track.get()) t->color = on ? onColor : offColor;
}

}  // namespace game
