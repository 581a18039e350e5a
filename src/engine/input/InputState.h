#pragma once
// The Input state of one frame, built from queued device events. Pure: no clock, no device.
//
// Each button, key and finger changes at most once per frame, so a tap that goes down and up
// between two frames is seen as a press in one frame and a release in the next, never as
// nothing: processing stops at the first event that would change something a second time,
// and that event and every later one wait for the next frame, in order.
#include <bitset>
#include <deque>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputState {
public:
    static constexpr int kMouseButtons = 5;
    // Fingers beyond this many at once are ignored.
    static constexpr int kMaxTouches = 10;

    // Starts a new frame: clears last frame's edges, drops touches that ended, then applies
    // events from the front of `pending` (see above); what is left stays queued.
    void BeginFrame(std::deque<InputEvent>& pending);
    // Nothing held, no touches, mouse at the origin; keeps simulateMouseWithTouches.
    void Reset();

    bool GetMouseButton(int button) const { return Valid(button) && m_MouseHeld[button]; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && m_MouseDown[button]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && m_MouseUp[button]; }
    Vector2 mousePosition() const { return m_MousePosition; }
    Vector2 mouseScrollDelta() const { return m_Scroll; }

    int touchCount() const { return static_cast<int>(m_Touches.size()); }
    // Index in the order the touches began; the caller keeps 0 <= index < touchCount().
    const Touch& GetTouch(int index) const { return m_Touches[static_cast<size_t>(index)].touch; }

    // Mouse0..Mouse4 read the mouse buttons.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // Any key or mouse button held / pressed this frame.
    bool anyKey() const;
    bool anyKeyDown() const;

    // On by default: the first finger to touch an empty screen also drives the mouse (its
    // position and button 0) until it lifts; other fingers, and fingers that stay down after
    // it lifts, do not, so a second finger never starts a new mouse press mid-gesture.
    bool simulateMouseWithTouches = true;

private:
    struct TouchRecord {
        Touch touch;
        Vector2 previousFramePosition;
        bool changedThisFrame = false;  // began, ended or was canceled
    };

    static bool Valid(int button) { return button >= 0 && button < kMouseButtons; }
    static bool ValidKey(KeyCode key) {
        return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCodeLimit;
    }
    static int MouseKeyButton(KeyCode key);

    TouchRecord* FindActiveTouch(int fingerId);
    TouchRecord* FindTouch(int fingerId);
    int ActiveTouchCount() const;
    bool WouldChangeTwice(const InputEvent& e);
    void Apply(const InputEvent& e);
    void PressMouse(int button, Vector2 p);
    void ReleaseMouse(int button, Vector2 p);
    void EndTouch(TouchRecord& t, Vector2 p, TouchPhase phase);
    void ReleaseEverything();

    bool m_MouseHeld[kMouseButtons] = {};
    bool m_MouseDown[kMouseButtons] = {};
    bool m_MouseUp[kMouseButtons] = {};
    Vector2 m_MousePosition;
    Vector2 m_Scroll;
    std::bitset<kKeyCodeLimit> m_KeyHeld, m_KeyDown, m_KeyUp;
    std::vector<TouchRecord> m_Touches;
    int m_MouseFinger = -1;  // the finger the mouse follows
};

}  // namespace engine
