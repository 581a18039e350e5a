#pragma once
// What the player does this frame: mouse buttons and position, touches, keys.
//
// Positions are screen pixels with the origin at the bottom-left pixel: x grows to the right,
// y grows upwards, and the top-right pixel is (Screen::width() - 1, Screen::height() - 1).
// Cameras' screen points and the UI use the same space.
//
// The state changes only at the start of a frame, from the events queued since the last one
// (SDL events in a window, a scripted input file in tests and demos), so it reads the same
// from every behaviour in the frame.
#include <cstddef>
#include <functional>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class InputState;

class Input {
public:
    // Buttons: 0 left, 1 right, 2 middle. Held / pressed this frame / released this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // z is always 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    static int touchCount();
    // In the order the touches began. Out of range: an error is logged and the answer is a
    // Canceled touch with fingerId -1.
    static Touch GetTouch(int index);
    // The device has a touch screen (or the scripted input uses touches).
    static bool touchSupported();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // On by default: the first touch drives the mouse position and button 0.
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    // For the backends, scripted input and tests (main thread only, like everything here).
    static void QueueEvent(const InputEvent& e);
    // Hears every event as it is queued (the input recorder); an empty function removes it.
    static void SetQueueObserver(std::function<void(const InputEvent&)> observer);
    static size_t pendingEventCount();
    static void SetTouchSupported(bool supported);
    // Builds this frame's state from the queued events (the input system calls it first thing).
    static void BeginFrame();
    // Clears the state and the queue (engine start and teardown).
    static void Reset();
    static const InputState& state();
};

}  // namespace engine
