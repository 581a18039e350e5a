/*
 * Scrolls the content by changing its anchored position, measuring everything in the view's local
 * space. While a drag lasts, the pointer handlers place the content directly and LateUpdate turns
 * its movement into a velocity; after release LateUpdate spends that velocity on coasting or a
 * spring back. Bounds and CalculateOffset are the shared measure of how far the content is from
 * filling the view. Changes are reported from LateUpdate by comparing normalized positions, so a
 * move made by other code is noticed too, at most once a frame.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/RefCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void ScrollRect::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("movementType", movementType);
    v.Field("elasticity", elasticity);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(gameObject());
}

void ScrollRect::Bounds(Rect& view, Rect& bounds) const {
    RectTransform* vr = viewRect();
    view = vr->rect();
    RectTransform* c = content.get();
    if (!c) {
        bounds = view;
        return;
    }
    // Going through world corners takes in the content's scale and rotation; the result is the
    // upright box around the four points as the view sees them.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector2 mn{Mathf::Infinity, Mathf::Infinity}, mx{-Mathf::Infinity, -Mathf::Infinity};
    for (const Vector3& w : corners) {
        Vector3 l = vr->transform()->InverseTransformPoint(w);
        mn = Vector2::Min(mn, {l.x, l.y});
        mx = Vector2::Max(mx, {l.x, l.y});
    }
    // Content smaller than the view behaves as if it filled it, around its pivot.
    Vector2 size = mx - mn, center = (mn + mx) * 0.5f;
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = view.size()[a] - size[a];
        if (excess > 0) {
            // Example: a view 100 high and content from 30 to 70 with pivot 1 give an excess of
            // 60; the center goes from 50 to 20 and the box becomes -30 to 70, so the pivot edge
            // stays put.
            center[a] -= excess * (pivot[a] - 0.5f);
            size[a] = view.size()[a];
        }
    }
    bounds = Rect::FromPositionSize(center - size * 0.5f, size);
}

// Bounds makes the box at least as large as the view, so a gap opens at one end at a time.
// Example: view 0 to 100, content -50 to 120, delta 60: the low edge lands at 10, above 0, and the
// offset is -10.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, b;
    Bounds(view, b);
    Vector2 mn = b.min() + delta, mx = b.max() + delta;
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        if (mn[a] > view.min()[a])
            offset[a] = view.min()[a] - mn[a];
        else if (mx[a] < view.max()[a])
            offset[a] = view.max()[a] - mx[a];
    }
    return offset;
}

// Damps a pull past the end: the result keeps the sign of `over` and approaches viewSize without
// reaching it. With a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (Mathf::Abs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}

// An axis that is switched off keeps its current coordinate, and an unchanged position is not
// written back.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->SetAnchoredPosition(p);
}

// A press stops coasting content before any drag begins. Elastic content that is past its end
// still springs back, because m_Dragging is not set yet.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    m_Velocity = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Canvas* cv = CanvasOf(gameObject());
    // The conversion leaves its output alone when it fails, so this is the start point used in
    // that case.
    m_PointerStartLocal = Vector2::zero;
    // From where the finger went down, so the content stays under it (the few pixels of the
    // drag threshold are not lost).
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect(), e.pressPosition, cv ? cv->eventCamera() : nullptr, m_PointerStartLocal);
    m_ContentStartPosition = content->anchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_Dragging || !isActiveAndEnabled() || !content) return;
    Canvas* cv = CanvasOf(gameObject());
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position,
                                                                  cv ? cv->eventCamera() : nullptr, local))
        return;
    // The content's anchored position lives in its parent's space; the view's local space is
    // assumed unscaled relative to it, as in an ordinary scroll view (view → content).
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocal);
    // The position is worked out from the start of the drag, not added up frame by frame, so
    // limiting it here does not build up an error. CalculateOffset expects a movement from where
    // the content stands now, hence the subtraction.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The offset has just put the content at its limit; taking away the damped offset lets it go
    // part of the way past. Pulled 100 too far in a view of 100, the offset is -100 and the
    // content ends 35.5 beyond the limit.
    if (movementType == MovementType::Elastic) {
        Rect view, b;
        Bounds(view, b);
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

// The velocity is left as gathered, for LateUpdate to coast on.
void ScrollRect::OnEndDrag(PointerEventData&) {
    m_Dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;  // wheel up shows what is above
    // With one axis enabled, the stronger wheel direction drives it, so a vertical wheel also
    // scrolls a horizontal list. This must follow the sign flip, which the copied value carries
    // along.
    if (vertical && !horizontal && Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
    if (horizontal && !vertical && Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity * 20.0f;
    // Elastic content may be wheeled past its end; LateUpdate brings it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

// A drag cut off here does not resume on enabling: OnDrag does nothing until the next OnBeginDrag.
void ScrollRect::OnDisable() {
    m_Dragging = false;
    m_Velocity = Vector2::zero;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero);
    // The time is unscaled, so scrolling does not depend on the game's time scale. A zero step is
    // skipped here and below, where it would be a divisor.
    if (!m_Dragging && (offset != Vector2::zero || m_Velocity != Vector2::zero) && dt > 0) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // The spring goes before inertia on an axis that is out of bounds. It starts from the
            // fling's velocity and hands back its own, so the motion has no jump; speeds below 1
            // are cut to zero to end the tail.
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = m_Velocity[a];
                float smooth = elasticity;
                position[a] =
                    Mathf::SmoothDamp(c->anchoredPosition()[a], c->anchoredPosition()[a] + offset[a], speed,
                                      smooth, Mathf::Infinity, dt);
                if (Mathf::Abs(speed) < 1) speed = 0;
                m_Velocity[a] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a velocity of 1000 is about 367 after half a second, however many frames
                // that took.
                m_Velocity[a] *= Mathf::Pow(decelerationRate, dt);
                if (Mathf::Abs(m_Velocity[a]) < 1) m_Velocity[a] = 0;
                position[a] += m_Velocity[a] * dt;
            } else {
                m_Velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (m_Dragging && inertia && dt > 0) {
        // Blended over several frames so that one uneven frame does not decide the fling: a step
        // of 0.02 s moves the velocity a fifth of the way to the new one.
        Vector2 newVelocity = (c->anchoredPosition() - m_PrevPosition) / dt;
        m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, dt * 10);
    }
    // Recorded on frames without a drag as well, so the first dragged frame measures only its own
    // movement.
    m_PrevPosition = c->anchoredPosition();
    Vector2 n = normalizedPosition();
    if (!m_HasLastNormalized) {
        // The first frame only learns where the view starts; nothing moved yet.
        m_LastNormalized = n;
        m_HasLastNormalized = true;
    } else if (n != m_LastNormalized) {
        // Stored before the call, so a listener that moves the content causes a new report next
        // frame, not a repeat of this one.
        m_LastNormalized = n;
        onValueChanged.Invoke(n);
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view, b;
    Bounds(view, b);
    Vector2 out;
    for (int a = 0; a < 2; ++a) {
        float hidden = b.size()[a] - view.size()[a];
        // With nothing hidden there is no range to divide by, so the answer is one of the two
        // ends.
        if (hidden <= 0.001f) {
            out[a] = view.min()[a] > b.min()[a] + 0.001f ? 1.0f : 0.0f;
            continue;
        }
        // Example: view 0 to 100 and content -150 to 250 hide 300, and 150 / 300 gives 0.5.
        out[a] = (view.min()[a] - b.min()[a]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// Solves normalizedPosition for the content's low edge. With view 0 to 100 and content -150 to
// 250, a value of 1 wants the edge at -300, a move of -150. The value is not limited to 0..1, and
// an axis switched off for dragging can still be set. Non-finite values are ignored.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(value)) return;
    Rect view, b;
    Bounds(view, b);
    float hidden = b.size()[axis] - view.size()[axis];
    float wantedMin = view.min()[axis] - value * hidden;
    float move = wantedMin - b.min()[axis];
    Vector2 pos = c->anchoredPosition();
    pos[axis] += move;
    if (Mathf::Abs(move) > 0.01f) {
        c->SetAnchoredPosition(pos);
        m_Velocity[axis] = 0;
    }
}

}  // namespace engine
