/*
 * Turns a press that travels far enough into the battle start. OnPointerDown records the pointer's
 * id and position, Update compares that position with where the pointer is now, and OnPointerUp
 * ends the tracking. The id doubles as the state: NotPointerDownFingerId means that no press is
 * followed.
 */
#include "screens/StartButton.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "screens/MBattleMainUI.h"

namespace game {

namespace {
// Where the pointer that pressed is now: its finger when it is a touch, else the mouse.
engine::Vector3 PointerPosition(int pointerId) {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (t.fingerId == pointerId) return {t.position.x, t.position.y, 0};
    }
    return engine::Input::mousePosition();
}
}  // namespace

void StartButton::Start() {
    // A handler set before Start is kept; the HUD is only the default.
    if (m_OnTouch) return;
    engine::Ref<MBattleMainUI> hud = GetComponentInParent<MBattleMainUI>(true);
    m_OnTouch = [hud] {
        if (hud) hud->OnClickStart();
    };
}

void StartButton::OnPointerDown(engine::PointerEventData& e) {
    m_PointerDownFinger = e.pointerId;
    m_PointerDownPos = {e.position.x, e.position.y, 0};
}

void StartButton::OnPointerUp(engine::PointerEventData& e) {
    // Another finger's release leaves the followed press alone.
    if (e.pointerId == m_PointerDownFinger) m_PointerDownFinger = NotPointerDownFingerId;
}

void StartButton::Update() {
    if (!tracking()) return;
    const engine::Vector3 now = PointerPosition(m_PointerDownFinger);
    const engine::Vector3 d = now - m_PointerDownPos;
    // A move of (6, 8) gives exactly 100 and does not start yet; (8, 7) gives 113 and does.
    if (d.x * d.x + d.y * d.y <= DragDistanceSqr) return;
    // Cleared before the call, so one press starts the battle at most once.
    m_PointerDownFinger = NotPointerDownFingerId;
    if (m_OnTouch) m_OnTouch();
}

}  // namespace game
