/*
 * Follows one pointer from press to release and passes its events to callbacks, any of which may
 * be empty. m_PointerId is the shared state: a press claims it, drags and releases must match it,
 * and Update reports the hold while it is set.
 */
#include "blade/UITouchObject.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace game {

void UITouchObject::AddListener(PointerCallback onPointerDownBegin, PointerCallback onPointerDown,
                                PointerCallback onDrag, PointerCallback onPointerUp) {
    m_OnPointerDownBegin = std::move(onPointerDownBegin);
    m_OnPointerDown = std::move(onPointerDown);
    m_OnDrag = std::move(onDrag);
    m_OnPointerUp = std::move(onPointerUp);
}

void UITouchObject::OnPointerDown(engine::PointerEventData& e) {
    // A second finger is ignored until the first is released, so it cannot take over the drag.
    if (m_PointerId != NoPointerId) return;
    m_PointerId = e.pointerId;
    if (m_OnPointerDownBegin) m_OnPointerDownBegin(e.position);
    m_PointerDownPosition = e.position;
}

void UITouchObject::OnDrag(engine::PointerEventData& e) {
    if (e.pointerId == m_PointerId && m_OnDrag) m_OnDrag(e.position);
}

void UITouchObject::OnPointerUp(engine::PointerEventData& e) {
    if (e.pointerId != m_PointerId) return;
    m_PointerId = NoPointerId;
    if (m_OnPointerUp) m_OnPointerUp(e.position);
}

void UITouchObject::OnPointerClick(engine::PointerEventData& e) {
    // Clicks are not matched against the tracked pointer.
    if (m_OnPointerClick) m_OnPointerClick(e.position);
}

void UITouchObject::Update() {
    if (!engine::Input::GetMouseButton(0)) {
        // Drops the tracking when the button is up, without calling m_OnPointerUp.
        m_PointerId = NoPointerId;
        return;
    }
    if (m_PointerId != NoPointerId && m_OnPointerDown) m_OnPointerDown(m_PointerDownPosition);
}

}  // namespace game
