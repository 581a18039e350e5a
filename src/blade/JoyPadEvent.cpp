/*
 * Follows one stroke at a time, from press to lift, and passes it to the pad as calls. In event
 * mode OnPointerDown claims a pointer id, Update sends offsets while that id is held, and
 * OnPointerUp frees it. In poll mode both handlers return early, and PollFrame does all three
 * steps from the raw input state. m_StartPos and m_OldPos are shared by the modes but hold screen
 * coordinates in the first and UI world coordinates in the second, so GetOffset must be given
 * positions of the same kind.
 */
#include "blade/JoyPadEvent.h"

#include "base/GameDebug.h"
#include "blade/JoyPad.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace game {

namespace {

engine::Vector2 MouseScreenPos() {
    const engine::Vector3 m = engine::Input::mousePosition();
    return {m.x, m.y};
}

// Counts root itself as under root. A null g gives false.
bool IsUnder(const engine::GameObject* g, const engine::GameObject* root) {
    for (; g; g = g->parentObject())
        if (g == root) return true;
    return false;
}

}  // namespace

void JoyPadEvent::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("joyPad", joyPad);
    v.Field("limitMax", limitMax);
    v.Field("limitMin", limitMin);
    v.Field("m_AvoidCheckRangeMinX", m_AvoidCheckRangeMinX);
    v.Field("m_AvoidCheckRangeMaxX", m_AvoidCheckRangeMaxX);
    v.Field("m_AvoidCheckRangeMinY", m_AvoidCheckRangeMinY);
    v.Field("m_AvoidCheckRangeMaxY", m_AvoidCheckRangeMaxY);
}

// A pad set in the scene wins; otherwise the parent search runs once it is needed, inactive
// parents included, and its result is kept.
JoyPad* JoyPadEvent::pad() {
    if (!joyPad) joyPad = GetComponentInParent<JoyPad>(true);
    return joyPad.get();
}

void JoyPadEvent::SetAvoidCheckRange(float minX, float maxX, float minY, float maxY) {
    m_AvoidCheckRangeMinX = minX;
    m_AvoidCheckRangeMaxX = maxX;
    m_AvoidCheckRangeMinY = minY;
    m_AvoidCheckRangeMaxY = maxY;
}

// The comparisons are strict, so the default rectangle of four zeros contains no point.
bool JoyPadEvent::CheckInAvoidRange(engine::Vector2 p) const {
    return p.x > m_AvoidCheckRangeMinX && p.x < m_AvoidCheckRangeMaxX && p.y > m_AvoidCheckRangeMinY &&
           p.y < m_AvoidCheckRangeMaxY;
}

// In relative mode the first call of a stroke only records the position and returns zero, and
// later calls return the unclamped step since the previous one. Otherwise the offset runs from the
// press point: with limits 20 and 100, (300, 400) is cut to (60, 80), (10, 10) becomes zero, and
// (30, 0) passes unchanged. Squared lengths spare a root in the comparisons.
engine::Vector2 JoyPadEvent::GetOffset(engine::Vector2 position) {
    JoyPad* p = pad();
    if (p && p->relativeMode) {
        if (!m_HasGetRelativeOffset) {
            m_HasGetRelativeOffset = true;
            m_OldPos = position;
            return engine::Vector2::zero;
        }
        const engine::Vector2 delta = position - m_OldPos;
        m_OldPos = position;
        return delta;
    }
    const engine::Vector2 v = position - m_StartPos;
    const float sq = v.sqrMagnitude();
    if (sq > limitMax * limitMax) return v.normalized() * limitMax;
    if (sq < limitMin * limitMin) return engine::Vector2::zero;
    return v;
}

bool JoyPadEvent::CoveredByOtherUI(engine::Vector2 screenPos) {
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return false;
    // The pad's own view and knob lie under the finger too; only what is not the pad counts.
    const JoyPad* p = pad();
    const engine::GameObject* own = p ? p->gameObject() : gameObject();
    engine::PointerEventData e;
    e.position = screenPos;
    es->RaycastAll(e, results);
    // A hit below either the pad or this touch area is the pad's own, which also covers a touch
    // area that was assigned a pad elsewhere in the hierarchy.
    for (const engine::RaycastResult& hit : results)
        if (!IsUnder(hit.gameObject.get(), own) && !IsUnder(hit.gameObject.get(), gameObject())) return true;
    return false;
}

const engine::Camera* JoyPadEvent::EventCamera() const {
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
}

engine::Vector2 JoyPadEvent::ScreenToUIWorld(engine::Vector2 screenPos) const {
    engine::Vector3 world{screenPos.x, screenPos.y, 0};
    engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(GetComponent<engine::RectTransform>(),
                                                                     screenPos, EventCamera(), world);
    return {world.x, world.y};
}

void JoyPadEvent::OnPointerDown(engine::PointerEventData& e) {
    JoyPad* p = pad();
    if (!p || p->stayStopMode) return;
    GameDebug::Log(fmt::format(" OnPointerDown  {0}", e.pointerId));
    // The first finger owns the stroke; later ones are ignored until it lifts.
    if (m_PointerId != noPointerId) return;
    m_PointerId = e.pointerId;
    m_StartPos = MouseScreenPos();
    m_OldPos = m_StartPos;
    const engine::Vector2 w = ScreenToUIWorld(m_StartPos);
    // The explicit Vector3 selects the overload that takes a world position; a Vector2 would be
    // read as a local one.
    p->SetPosition(engine::Vector3{w.x, w.y, 0});
    p->OnPointerDown();
}

void JoyPadEvent::OnPointerUp(engine::PointerEventData& e) {
    JoyPad* p = pad();
    if (!p || p->stayStopMode || e.pointerId != m_PointerId) return;
    // Freed before the pad is told, so a stop callback that asks strokeActive() already gets
    // false.
    m_PointerId = noPointerId;
    engine::Vector2 local = e.position;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(GetComponent<engine::RectTransform>(),
                                                                     e.position, EventCamera(), local);
    m_HasGetRelativeOffset = false;
    p->OnPointerUp(local);
}

void JoyPadEvent::Update() {
    JoyPad* p = pad();
    if (!p) return;
    // Either button's release counts, as PollFrame ends a stroke on both.
    const bool released = engine::Input::GetMouseButtonUp(0) || engine::Input::GetMouseButtonUp(1);
    // Nothing to read without a finger: no hit test of an idle pad.
    if (p->stayStopMode
            ? !released && !engine::Input::GetMouseButton(0) && !engine::Input::GetMouseButtonDown(1)
            : m_PointerId == noPointerId)
        return;
    // Another element over the pad keeps the frame, except that a stroke begun on the pad
    // always ends: a lift over a button must not leave the stroke hanging.
    if (CoveredByOtherUI(MouseScreenPos()) && !(p->stayStopMode && m_HasPointerDown && released)) return;
    if (p->stayStopMode) {
        PollFrame();
        return;
    }
    // Being covered only skips moves in this mode, since the lift arrives through OnPointerUp and
    // not through here.
    if (m_PointerId != noPointerId) p->SetBallOffset(GetOffset(MouseScreenPos()));
}

void JoyPadEvent::PollFrame() {
    JoyPad* p = pad();
    using engine::Input;
    if (Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1)) {
        if (!m_HasPointerDown) return;
        engine::Vector2 pos = MouseScreenPos();
        // With more than one touch the second one's position stands for the release. If it lies in
        // the avoid rectangle, the method returns with m_HasPointerDown still set and the stroke
        // goes on.
        if (Input::touchCount() > 1) {
            pos = Input::GetTouch(1).position;
            if (CheckInAvoidRange(pos)) return;
        }
        m_HasPointerDown = false;
        m_HasGetRelativeOffset = false;
        p->OnPointerUp(pos);
        return;
    }
    const engine::Vector2 pos = Input::touchCount() > 0 ? Input::GetTouch(0).position : MouseScreenPos();
    if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1)) {
        // Only button 0 places the pad and begins a stroke. Button 1 alone just restarts the pad's
        // hold timer.
        if (Input::GetMouseButtonDown(0)) {
            const engine::Vector2 w = ScreenToUIWorld(pos);
            p->SetPosition(engine::Vector3{w.x, w.y, 0});
            m_StartPos = w;
            m_OldPos = w;
            m_HasPointerDown = true;
        }
        p->OnPointerDown();
        return;
    }
    // Only a press the pad saw starts a stroke: a drag begun on a button that slides onto
    // the pad draws nothing.
    if (!Input::GetMouseButton(0) || !m_HasPointerDown) return;
    const engine::Vector2 offset = GetOffset(ScreenToUIWorld(pos));
    // GetOffset has already turned anything shorter than limitMin into zero, so a finger within
    // that radius counts as still. Relative mode skips this test and reports each frame as a move,
    // even a zero one.
    if (!p->relativeMode && offset.magnitude() < 0.05f)
        p->OnPointerStay(offset);
    else
        p->SetBallOffset(offset);
}

void JoyPadEvent::ResetStroke() {
    m_PointerId = noPointerId;
    m_HasPointerDown = false;
    m_HasGetRelativeOffset = false;
}

// Drops the stroke without calling the pad, so no stop is raised. Without the reset, a kept
// pointer id would make OnPointerDown turn away the next press once the area is enabled again.
void JoyPadEvent::OnDisable() {
    ResetStroke();
}

}  // namespace game
