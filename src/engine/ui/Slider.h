/*
 * Adds a ranged value to a pressable widget. The limits and the value are private because changing
 * them must also clamp, redraw and notify, which the setters do through Set and UpdateVisuals. The
 * public fields are plain data and trigger nothing when assigned.
 */
#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    LS_COMPONENT(Slider, Selectable)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // After a change at run time the fill and handle keep their old anchors until the next
    // UpdateVisuals.
    Direction direction = Direction::LeftToRight;
    // Applied by Set, so a fraction already held stays until a value is next set.
    bool wholeNumbers = false;
    // The fill stretches from the start to the value; the handle sits at the value.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    void VisitFields(FieldVisitor& v) override;

    float minValue() const { return m_Min; }
    float maxValue() const { return m_Max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float value() const { return m_Value; }
    void SetValue(float v) { Set(v, true); }
    // Still clamps and moves the visuals; only the listeners are skipped.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void Awake() override {
        Selectable::Awake();
        // The serialized value is written straight to m_Value, not through Set, so the visuals are
        // first matched to it here.
        UpdateVisuals();
    }

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateFromPointer(const PointerEventData& e);
    void UpdateVisuals();
    // Index into a Vector2: 0 for x, 1 for y.
    int axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    // True when the value grows against the axis, so positions are mirrored as 1 - t.
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float m_Min = 0, m_Max = 1, m_Value = 0;
};

}  // namespace engine
