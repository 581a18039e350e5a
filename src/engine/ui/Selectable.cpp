/*
 * Derives a widget's visual state from its pointer flags and interactability, and fades a tint or
 * scale towards the look of that state. The pointer handlers only record flags; Update polls the
 * state through ApplyTransition, so a change in the interactable flag or a canvas group shows
 * without a notification. Awake has to run before the first transition, because it records the
 * rest scale that scaling multiplies. Enabled widgets also sit in one shared registry, which
 * OnEnable and OnDisable keep up to date.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/RefCodec.h"
#include "engine/ui/ActiveList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

namespace {
// Built on first use, so it does not depend on the initialization order of other statics.
ActiveList<Selectable>& Registry() {
    static ActiveList<Selectable> selectables;
    return selectables;
}
}  // namespace

// The caller gets its own vector, so widgets enabled or disabled during a walk over it do not
// alter it.
std::vector<Selectable*> Selectable::allSelectables() {
    return Registry().Active();
}

void ColorBlock::VisitFields(FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("colorMultiplier", colorMultiplier);
    v.Field("fadeDuration", fadeDuration);
}

void ScaleBlock::VisitFields(FieldVisitor& v) {
    v.Field("highlightedScale", highlightedScale);
    v.Field("pressedScale", pressedScale);
    v.Field("disabledScale", disabledScale);
    v.Field("duration", duration);
}

void Selectable::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
    v.Field("transition", transition);
    v.Field("colors", colors);
    v.Field("scales", scales);
}

// The rest scale is read once; a scale set by other code later does not become the new rest.
void Selectable::Awake() {
    m_BaseScale = transform()->localScale();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    Registry().Add(this);
    ApplyTransition(true);
}

void Selectable::Update() {
    ApplyTransition(false);
}

// Starts a tween when the state differs from the one shown, otherwise advances the running one. It
// begins at the current tint and scale, so an interrupted fade continues without a jump. Edits to
// colors or scales take effect at the next state change, as the targets are captured here.
void Selectable::ApplyTransition(bool instant) {
    const SelectionState state = currentSelectionState();
    if (!m_HasState || state != m_ShownState) {
        Color tint = colors.normalColor;
        float scale = 1;
        switch (state) {
            case SelectionState::Normal:
                break;
            case SelectionState::Highlighted:
                tint = colors.highlightedColor;
                scale = scales.highlightedScale;
                break;
            case SelectionState::Pressed:
                tint = colors.pressedColor;
                scale = scales.pressedScale;
                break;
            case SelectionState::Disabled:
                tint = colors.disabledColor;
                scale = scales.disabledScale;
                break;
        }
        Graphic* g = targetGraphic.get();
        m_FromTint = g ? g->tint : Color::white;
        m_ToTint = tint * colors.colorMultiplier;
        // The current factor is read from x alone: base 2 and current 1.92 give 0.96. A base of
        // zero cannot be divided by and counts as 1.
        const float lossless = m_BaseScale.x != 0 ? transform()->localScale().x / m_BaseScale.x : 1.0f;
        m_FromScale = lossless;
        m_ToScale = scale;
        m_Elapsed = 0;
        m_Duration = transition == Transition::Scale ? scales.duration : colors.fadeDuration;
        m_ShownState = state;
        m_HasState = true;
    } else if (m_Elapsed >= m_Duration) {
        return;  // settled
    }
    // Adding the whole duration brings t to 1 at once. A duration of zero also gives 1, avoiding a
    // division by zero.
    m_Elapsed += instant ? m_Duration : Time::unscaledDeltaTime();
    const float t = m_Duration > 0 ? Mathf::Clamp01(m_Elapsed / m_Duration) : 1.0f;
    if (transition == Transition::ColorTint) {
        if (Graphic* g = targetGraphic.get()) g->tint = Color::Lerp(m_FromTint, m_ToTint, t);
    } else if (transition == Transition::Scale) {
        transform()->SetLocalScale(m_BaseScale * Mathf::Lerp(m_FromScale, m_ToScale, t));
    }
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(gameObject()).interactable;
}

SelectionState Selectable::currentSelectionState() const {
    // Disabled wins over the pointer flags. A held pointer that leaves the widget shows Normal,
    // and Pressed again on return, because leaving does not clear m_PointerDown.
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
// Unconditional, unlike the press, so a widget that stops being interactable while held does not
// stay down.
void Selectable::OnPointerUp(PointerEventData&) {
    m_PointerDown = false;
}
void Selectable::OnDisable() {
    Registry().Remove(this);
    m_PointerInside = false;
    m_PointerDown = false;
    // Back to rest, so a widget shown again does not come back pressed.
    if (transition == Transition::Scale) transform()->SetLocalScale(m_BaseScale);
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->tint = Color::white;
    // Makes the next OnEnable apply its state even if it equals the last one shown; otherwise the
    // white tint set above would stay in place of normalColor.
    m_HasState = false;
}

}  // namespace engine
