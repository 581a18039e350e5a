/*
 * Turns the touch area's press, stay, move and lift calls into the onMove, onStay and onStop
 * callbacks, and moves the visible pad and knob to match. The mode flags decide whether a callback
 * gets a screen position, a raw offset or an offset divided by 100. A press only records its time;
 * the stay and lift calls that follow show and hide the view.
 */
#include "blade/JoyPad.h"

#include "base/Extensions.h"
#include "blade/JoyPadEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// UI elements keep their place through the layout, so a rect moves by its anchored position.
void PlaceLocal(engine::Transform* t, engine::Vector2 p) {
    if (!t) return;
    if (auto* rt = t->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(p);
    else
        t->SetLocalPosition({p.x, p.y, t->localPosition().z});
}

engine::Vector2 MouseScreenPos() {
    const engine::Vector3 m = engine::Input::mousePosition();
    return {m.x, m.y};
}

}  // namespace

void JoyPad::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("joinPadView", joinPadView);
    v.Field("ball", ball);
    v.Field("initPos", initPos);
    v.Field("relativeMode", relativeMode);
    v.Field("stayStopMode", stayStopMode);
    v.Field("touchPos", touchPos);
    v.Field("stayJudgeTime", stayJudgeTime);
}

// Looked up on first use and then cached; inactive children are searched too, so a disabled touch
// area is still found.
JoyPadEvent* JoyPad::padEvent() {
    if (!m_Event) m_Event = GetComponentInChildren<JoyPadEvent>(true);
    return m_Event.get();
}

void JoyPad::SetAvoidCheckRange(float minX, float maxX, float minY, float maxY) {
    if (JoyPadEvent* e = padEvent()) e->SetAvoidCheckRange(minX, maxX, minY, maxY);
}

void JoyPad::SetPosition(engine::Vector2 localPos) {
    PlaceLocal(joinPadView.get(), localPos);
}

void JoyPad::SetPosition(engine::Vector3 worldPos) {
    if (engine::Transform* view = joinPadView.get())
        Extensions::SetUIPosition(view->GetComponent<engine::RectTransform>(), worldPos);
}

// Only x and y of initPos are used; a view without a RectTransform keeps its own z.
void JoyPad::ResetPosition() {
    if (engine::Transform* view = joinPadView.get()) {
        PlaceLocal(view, {initPos.x, initPos.y});
    }
    if (engine::Image* knob = ball.get()) PlaceLocal(knob->transform(), engine::Vector2::zero);
}

// Real time does not follow the game's time scale, so a hold is measured the same in slow motion.
void JoyPad::OnPointerDown() {
    m_ButtonDownTime = engine::Time::realtimeSinceStartup();
}

void JoyPad::OnPointerUp(engine::Vector2 position) {
    // The stop is reported before the pad is reset and hidden, so a handler still sees the view
    // where the stroke left it.
    if (onStop) onStop(touchPos ? MouseScreenPos() : position / 100.0f);
    ResetPosition();
    HideView();
}

void JoyPad::OnPointerStay(engine::Vector2 offset) {
    if (engine::Time::realtimeSinceStartup() - m_ButtonDownTime < stayJudgeTime) return;
    if (onStay) onStay(offset / 100.0f);
    ShowView();
}

// touchPos wins over relativeMode. With both off, an offset of (50, 0) moves the knob by 50 but
// reaches onMove as (0.5, 0).
void JoyPad::SetBallOffset(engine::Vector2 offset) {
    if (engine::Image* knob = ball.get()) PlaceLocal(knob->transform(), offset);
    if (!onMove) return;
    if (touchPos)
        onMove(MouseScreenPos());
    else if (relativeMode)
        onMove(offset);
    else
        onMove(offset / 100.0f);
}

void JoyPad::ShowView() {
    if (engine::Transform* view = joinPadView.get()) view->gameObject()->SetActive(true);
}

void JoyPad::HideView() {
    if (engine::Transform* view = joinPadView.get()) view->gameObject()->SetActive(false);
}

}  // namespace game
