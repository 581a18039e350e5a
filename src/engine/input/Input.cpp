/*
 * Answers input queries from one process-wide InputState, so callers need no object. Backends and
 * scripts add events with QueueEvent(), which only stores them; BeginFrame() hands the queue to
 * the state, and the getters read that state until the next frame.
 */
#include "engine/input/Input.h"

#include <deque>

#include "engine/core/Debug.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

struct InputGlobals {
    InputState state;
    std::deque<InputEvent> pending;
    bool touchSupported = false;
    std::function<void(const InputEvent&)> observer;
};

// Built on first use, so a call from another file's static initializer still finds it constructed.
InputGlobals& G() {
    static InputGlobals g;
    return g;
}

// Words the count to match: "there is 1 touch", "there are 0 touches".
void ReportTouchIndexOutOfRange(int index, int count) {
    Debug::LogErrorFormat("Input.GetTouch({}): index out of range, there {} {} touch{}", index,
                          count == 1 ? "is" : "are", count, count == 1 ? "" : "es");
}

}  // namespace

bool Input::GetMouseButton(int button) {
    return G().state.GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return G().state.GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return G().state.GetMouseButtonUp(button);
}

Vector3 Input::mousePosition() {
    const Vector2 p = G().state.mousePosition();
    return {p.x, p.y, 0.0f};
}

Vector2 Input::mouseScrollDelta() {
    return G().state.mouseScrollDelta();
}

int Input::touchCount() {
    return G().state.touchCount();
}

Touch Input::GetTouch(int index) {
    const InputState& s = G().state;
    if (index < 0 || index >= s.touchCount()) {
        ReportTouchIndexOutOfRange(index, s.touchCount());
        return Touch{};
    }
    return s.GetTouch(index);
}

bool Input::touchSupported() {
    return G().touchSupported;
}
void Input::SetTouchSupported(bool supported) {
    G().touchSupported = supported;
}

bool Input::GetKey(KeyCode key) {
    return G().state.GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return G().state.GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return G().state.GetKeyUp(key);
}
bool Input::anyKey() {
    return G().state.anyKey();
}
bool Input::anyKeyDown() {
    return G().state.anyKeyDown();
}

bool Input::simulateMouseWithTouches() {
    return G().state.simulateMouseWithTouches;
}
void Input::SetSimulateMouseWithTouches(bool on) {
    G().state.simulateMouseWithTouches = on;
}

// The event is in the queue before the observer runs, so pendingEventCount() already includes it
// there.
void Input::QueueEvent(const InputEvent& e) {
    G().pending.push_back(e);
    if (G().observer) G().observer(e);
}
void Input::SetQueueObserver(std::function<void(const InputEvent&)> observer) {
    G().observer = std::move(observer);
}
size_t Input::pendingEventCount() {
    return G().pending.size();
}
void Input::BeginFrame() {
    G().state.BeginFrame(G().pending);
}

// Restores mouse simulation to its default explicitly and drops events not yet processed. The
// observer stays installed; only SetQueueObserver() replaces it.
void Input::Reset() {
    G().state.Reset();
    G().state.simulateMouseWithTouches = true;
    G().pending.clear();
    G().touchSupported = false;
}

const InputState& Input::state() {
    return G().state;
}

}  // namespace engine
