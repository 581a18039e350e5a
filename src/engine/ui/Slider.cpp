/*
 * Turns pointer positions into a value and the value into anchors for the fill and handle. Presses
 * and drags go through UpdateFromPointer and SetNormalizedValue to Set, which clamps, stores,
 * redraws and then notifies. The public setters take the same path, so listeners hear only of
 * values that really changed.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/RefCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("direction", direction);
    v.Field("minValue", m_Min);
    v.Field("maxValue", m_Max);
    v.Field("wholeNumbers", wholeNumbers);
    v.Field("value", m_Value);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
}

// NaN and infinities become the minimum. The limits are sorted first, so a minimum of 10 with a
// maximum of 0 still clamps to 0..10.
float Slider::Clamp(float v) const {
    if (!std::isfinite(v)) v = m_Min;
    float lo = Mathf::Min(m_Min, m_Max), hi = Mathf::Max(m_Min, m_Max);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = Mathf::Round(v);
    return v;
}

void Slider::SetMinValue(float v) {
    m_Min = v;
    Set(m_Value, true);
    // Needed even when Set returns early: a value of 5 in 0..10 stays 5 when the minimum becomes
    // 5, but its normalized position drops from 0.5 to 0.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    m_Max = v;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == m_Value) return;
    m_Value = v;
    // Drawn before listeners run, so they find the value and the visuals in agreement.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    // An empty range has no position to divide out, so it reads as the start.
    if (Mathf::Approximately(m_Min, m_Max)) return 0;
    return Mathf::InverseLerp(m_Min, m_Max, m_Value);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(m_Min, m_Max, t));
}

// Only the slider's axis is narrowed; the other keeps 0 to 1. At t = 0.3 a reversed slider has its
// fill anchored from 0.7 to 1 and its handle at 0.7.
void Slider::UpdateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn = Vector2::zero, mx = Vector2::one;
        if (reversed())
            mn[a] = 1 - t;
        else
            mx[a] = t;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn = Vector2::zero, mx = Vector2::one;
        mn[a] = mx[a] = reversed() ? 1 - t : t;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
    // Measured along the handle's area when there is one, else the slider's own rect.
    RectTransform* area = nullptr;
    // The handle's anchors are fractions of its parent, so measuring in that same parent puts the
    // handle under the pointer.
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) area = RectTransform::Of(gameObject());
    Canvas* c = CanvasOf(gameObject());
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position,
                                                                  c ? c->eventCamera() : nullptr, local))
        return;
    Rect r = area->rect();
    const int a = axis();
    float size = r.size()[a];
    if (size <= 0) return;
    // Example: an area from -50 to 150 pressed at 0 gives 50 / 200 = 0.25, or 0.75 when reversed.
    // A pointer beyond the ends gives 0 or 1.
    float t = Mathf::Clamp01((local[a] - r.min()[a]) / size);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base records the press for the visual state; the value then jumps to the pressed point
    // without waiting for a drag.
    Selectable::OnPointerDown(e);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateFromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

}  // namespace engine
