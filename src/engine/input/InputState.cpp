/*
 * Turns a queue of device events into answers about what is held, pressed or released in the
 * current frame. BeginFrame clears the old edges, then asks WouldChangeTwice about the front event
 * and hands it to Apply, until one has to wait. Touch events reach the same PressMouse and
 * ReleaseMouse as mouse events, which lets a finger act as button 0. The getters only read the
 * result, so their answers hold until the next BeginFrame or Reset.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

// Gives the button index of a mouse key and -1 for other keys: Mouse2 is 325, and 325 - 323 = 2.
int InputState::MouseKeyButton(KeyCode key) {
    const int v = static_cast<int>(key);
    const int first = static_cast<int>(KeyCode::Mouse0);
    return v >= first && v < first + kMouseButtons ? v - first : -1;
}

bool InputState::GetKey(KeyCode key) const {
    if (const int b = MouseKeyButton(key); b >= 0) return GetMouseButton(b);
    // The range test has to come first, because operator[] on a bitset does not check its index.
    return ValidKey(key) && m_KeyHeld[static_cast<size_t>(key)];
}

bool InputState::GetKeyDown(KeyCode key) const {
    if (const int b = MouseKeyButton(key); b >= 0) return GetMouseButtonDown(b);
    return ValidKey(key) && m_KeyDown[static_cast<size_t>(key)];
}

bool InputState::GetKeyUp(KeyCode key) const {
    if (const int b = MouseKeyButton(key); b >= 0) return GetMouseButtonUp(b);
    return ValidKey(key) && m_KeyUp[static_cast<size_t>(key)];
}

bool InputState::anyKey() const {
    return m_KeyHeld.any() ||
           std::any_of(std::begin(m_MouseHeld), std::end(m_MouseHeld), [](bool b) { return b; });
}

bool InputState::anyKeyDown() const {
    return m_KeyDown.any() ||
           std::any_of(std::begin(m_MouseDown), std::end(m_MouseDown), [](bool b) { return b; });
}

void InputState::Reset() {
    // The assignment below overwrites every member, so the one setting that must survive is
    // carried across it.
    const bool simulate = simulateMouseWithTouches;
    *this = InputState{};
    simulateMouseWithTouches = simulate;
}

// Passes over touches that ended this frame; their records stay in the list until the next
// BeginFrame.
InputState::TouchRecord* InputState::FindActiveTouch(int fingerId) {
    for (TouchRecord& t : m_Touches)
        if (t.touch.fingerId == fingerId && t.touch.phase != TouchPhase::Ended &&
            t.touch.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

// Also finds a touch that ended this frame, which is how WouldChangeTwice notices a finger coming
// down again right after its lift.
InputState::TouchRecord* InputState::FindTouch(int fingerId) {
    for (TouchRecord& t : m_Touches)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

int InputState::ActiveTouchCount() const {
    int n = 0;
    for (const TouchRecord& t : m_Touches)
        if (t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled) ++n;
    return n;
}

void InputState::BeginFrame(std::deque<InputEvent>& pending) {
    std::fill(std::begin(m_MouseDown), std::end(m_MouseDown), false);
    std::fill(std::begin(m_MouseUp), std::end(m_MouseUp), false);
    m_KeyDown.reset();
    m_KeyUp.reset();
    m_Scroll = {};
    // Ended and canceled touches stayed for the rest of their frame so that readers could see the
    // final phase. They go before new events are applied, which may use the same finger id again.
    std::erase_if(m_Touches, [](const TouchRecord& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (TouchRecord& t : m_Touches) {
        // A starting value: an event may end the touch, and the last loop turns Stationary into
        // Moved when the position changed.
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
        t.previousFramePosition = t.touch.position;
        t.changedThisFrame = false;
    }

    // With the edges cleared above, the first waiting event never counts as a second change, so a
    // queue that is not empty shrinks by at least one event per frame. Down, up, down of one
    // button takes three frames.
    while (!pending.empty() && !WouldChangeTwice(pending.front())) {
        Apply(pending.front());
        pending.pop_front();
    }

    for (TouchRecord& t : m_Touches) {
        // A new touch keeps a zero delta even if it moved within its first frame; the next frame
        // measures from where it stood then.
        if (t.touch.phase == TouchPhase::Began) continue;
        // Net movement over the frame: from (10, 10) to (14, 10) and back to (12, 10) gives (2,
        // 0), and a full return leaves the touch Stationary. An ended touch gets its delta too but
        // keeps its phase.
        t.touch.deltaPosition = t.touch.position - t.previousFramePosition;
        if (t.touch.phase == TouchPhase::Stationary && !(t.touch.deltaPosition == Vector2{}))
            t.touch.phase = TouchPhase::Moved;
    }
}

bool InputState::WouldChangeTwice(const InputEvent& e) {
    using T = InputEvent::Type;
    // Button 0 is looked at separately because a finger that drives the mouse presses and releases
    // it.
    const bool mouseChanged0 = m_MouseDown[0] || m_MouseUp[0];
    switch (e.type) {
        case T::MouseDown:
        case T::MouseUp:
            return Valid(e.button) && (m_MouseDown[e.button] || m_MouseUp[e.button]);
        case T::KeyDown:
        case T::KeyUp:
            return ValidKey(e.key) &&
                   (m_KeyDown[static_cast<size_t>(e.key)] || m_KeyUp[static_cast<size_t>(e.key)]);
        case T::TouchDown: {
            if (const TouchRecord* t = FindTouch(e.fingerId); t && t->changedThisFrame) return true;
            // The same condition as `drivesMouse` in Apply, plus the setting: such a finger would
            // press button 0, so it waits if that button already changed.
            const bool wouldDriveMouse =
                simulateMouseWithTouches && m_MouseFinger < 0 && ActiveTouchCount() == 0;
            return wouldDriveMouse && mouseChanged0;
        }
        case T::TouchUp:
        case T::TouchCancel: {
            const TouchRecord* t = FindActiveTouch(e.fingerId);
            // Apply ignores a finger that is not down, so its event need not hold up the queue.
            if (!t) return false;
            if (t->changedThisFrame) return true;
            return simulateMouseWithTouches && e.fingerId == m_MouseFinger && mouseChanged0;
        }
        case T::FocusLost: {
            // Losing focus releases whatever is held. It waits while something pressed in this
            // frame is still held, or the press and its release would fall into one frame.
            for (int b = 0; b < kMouseButtons; ++b)
                if (m_MouseHeld[b] && m_MouseDown[b]) return true;
            if ((m_KeyHeld & m_KeyDown).any()) return true;
            for (const TouchRecord& t : m_Touches)
                if (t.touch.phase == TouchPhase::Began) return true;
            return false;
        }
        // These have no edges, so any number fit into one frame: the last position wins and scroll
        // adds up.
        case T::MouseMove:
        case T::MouseWheel:
        case T::TouchMove:
            return false;
    }
    return false;
}

void InputState::PressMouse(int button, Vector2 p) {
    m_MousePosition = p;
    // The position above is taken even when the press is ignored. A second press of a held button
    // gives no new edge.
    if (!Valid(button) || m_MouseHeld[button]) return;
    m_MouseHeld[button] = true;
    m_MouseDown[button] = true;
}

void InputState::ReleaseMouse(int button, Vector2 p) {
    m_MousePosition = p;
    // A release that arrives after ReleaseEverything already let the button go leaves no second
    // edge.
    if (!Valid(button) || !m_MouseHeld[button]) return;
    m_MouseHeld[button] = false;
    m_MouseUp[button] = true;
}

void InputState::EndTouch(TouchRecord& t, Vector2 p, TouchPhase phase) {
    t.touch.position = p;
    t.touch.phase = phase;
    t.changedThisFrame = true;
    // The finger is forgotten even with simulation off, so that a later first touch can take over
    // the mouse.
    if (t.touch.fingerId == m_MouseFinger) {
        m_MouseFinger = -1;
        if (simulateMouseWithTouches) ReleaseMouse(0, p);
    }
}

void InputState::ReleaseEverything() {
    for (int b = 0; b < kMouseButtons; ++b) ReleaseMouse(b, m_MousePosition);
    // Has to come before the reset, which would lose the keys to report; |= keeps releases already
    // seen this frame.
    m_KeyUp |= m_KeyHeld;
    m_KeyHeld.reset();
    // Runs after the buttons are released, so for the finger that drives the mouse ReleaseMouse
    // finds button 0 up and only sets the position.
    for (TouchRecord& t : m_Touches)
        if (t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled)
            EndTouch(t, t.touch.position, TouchPhase::Canceled);
}

void InputState::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::MouseMove:
            m_MousePosition = e.position;
            break;
        case T::MouseDown:
            PressMouse(e.button, e.position);
            break;
        case T::MouseUp:
            ReleaseMouse(e.button, e.position);
            break;
        case T::MouseWheel:
            m_Scroll += e.scroll;
            break;
        case T::KeyDown:
            // A repeated KeyDown for a held key gives no new edge.
            if (ValidKey(e.key) && !m_KeyHeld[static_cast<size_t>(e.key)]) {
                m_KeyHeld.set(static_cast<size_t>(e.key));
                m_KeyDown.set(static_cast<size_t>(e.key));
            }
            break;
        case T::KeyUp:
            if (ValidKey(e.key) && m_KeyHeld[static_cast<size_t>(e.key)]) {
                m_KeyHeld.reset(static_cast<size_t>(e.key));
                m_KeyUp.set(static_cast<size_t>(e.key));
            }
            break;
        case T::TouchDown: {
            // A finger refused for its id or because ten are down gets no record, so its later
            // moves and its lift are ignored as well.
            if (e.fingerId < 0 || FindActiveTouch(e.fingerId) || ActiveTouchCount() >= kMaxTouches) break;
            // Worked out before push_back, since the new touch would itself raise the count to 1.
            const bool drivesMouse = m_MouseFinger < 0 && ActiveTouchCount() == 0;
            TouchRecord r;
            r.touch = Touch{e.fingerId, TouchPhase::Began, e.position, {}};
            r.previousFramePosition = e.position;
            r.changedThisFrame = true;
            m_Touches.push_back(r);
            if (drivesMouse) {
                m_MouseFinger = e.fingerId;
                if (simulateMouseWithTouches) PressMouse(0, e.position);
            }
            break;
        }
        case T::TouchMove:
            if (TouchRecord* t = FindActiveTouch(e.fingerId)) {
                t->touch.position = e.position;
                if (simulateMouseWithTouches && e.fingerId == m_MouseFinger) m_MousePosition = e.position;
            }
            break;
        case T::TouchUp:
        case T::TouchCancel:
            if (TouchRecord* t = FindActiveTouch(e.fingerId))
                EndTouch(*t, e.position, e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled);
            break;
        case T::FocusLost:
            ReleaseEverything();
            break;
    }
}

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value that matches no enumerator.
    return "?";
}

const char* InputEventTypeName(InputEvent::Type type) {
    using T = InputEvent::Type;
    switch (type) {
        case T::MouseMove:
            return "MouseMove";
        case T::MouseDown:
            return "MouseDown";
        case T::MouseUp:
            return "MouseUp";
        case T::MouseWheel:
            return "MouseWheel";
        case T::TouchDown:
            return "TouchDown";
        case T::TouchMove:
            return "TouchMove";
        case T::TouchUp:
            return "TouchUp";
        case T::TouchCancel:
            return "TouchCancel";
        case T::KeyDown:
            return "KeyDown";
        case T::KeyUp:
            return "KeyUp";
        case T::FocusLost:
            return "FocusLost";
    }
    return "?";
}

}  // namespace engine
