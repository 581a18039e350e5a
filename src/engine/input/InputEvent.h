#pragma once
// One device event, already in engine terms: pixels with the origin at the bottom-left pixel,
// mouse buttons numbered 0 (left), 1 (right), 2 (middle), small finger ids. The SDL backend and
// scripted input both produce these, so both build the same Input state.
#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

struct InputEvent {
    enum class Type : uint8_t {
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp,
        // The window lost focus: everything held is released (no key stays stuck).
        FocusLost,
    };

    Type type = Type::MouseMove;
    int button = 0;               // Mouse*
    int fingerId = 0;             // Touch*
    KeyCode key = KeyCode::None;  // Key*
    Vector2 position;             // Mouse* (not Wheel) and Touch*
    Vector2 scroll;               // MouseWheel: x right, y up

    static InputEvent MouseMove(Vector2 p) { return Pointer(Type::MouseMove, 0, p); }
    static InputEvent MouseDown(int button, Vector2 p) { return Pointer(Type::MouseDown, button, p); }
    static InputEvent MouseUp(int button, Vector2 p) { return Pointer(Type::MouseUp, button, p); }
    static InputEvent MouseWheel(Vector2 delta) {
        InputEvent e;
        e.type = Type::MouseWheel;
        e.scroll = delta;
        return e;
    }
    static InputEvent TouchDown(int finger, Vector2 p) { return Finger(Type::TouchDown, finger, p); }
    static InputEvent TouchMove(int finger, Vector2 p) { return Finger(Type::TouchMove, finger, p); }
    static InputEvent TouchUp(int finger, Vector2 p) { return Finger(Type::TouchUp, finger, p); }
    static InputEvent TouchCancel(int finger, Vector2 p) { return Finger(Type::TouchCancel, finger, p); }
    static InputEvent KeyDown(KeyCode k) { return Key(Type::KeyDown, k); }
    static InputEvent KeyUp(KeyCode k) { return Key(Type::KeyUp, k); }
    static InputEvent FocusLost() {
        InputEvent e;
        e.type = Type::FocusLost;
        return e;
    }

    friend bool operator==(const InputEvent&, const InputEvent&) = default;

private:
    static InputEvent Pointer(Type t, int button, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.button = button;
        e.position = p;
        return e;
    }
    static InputEvent Finger(Type t, int finger, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.fingerId = finger;
        e.position = p;
        return e;
    }
    static InputEvent Key(Type t, KeyCode k) {
        InputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
};

const char* InputEventTypeName(InputEvent::Type type);

}  // namespace engine
