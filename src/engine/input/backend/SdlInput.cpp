/*
 * Converts SDL mouse, touch, key and focus events into engine InputEvents and queues them on
 * Input. FeedSdlEventToInput first refreshes the window size from the event's window, then lets
 * the translator append to a scratch list, and finally queues that list in order. The translator
 * remembers which fingers are down, so events must arrive in SDL's order. One function-level
 * static holds the translator, the last known sizes and the scratch list for all calls.
 */
#include "engine/input/backend/SdlInput.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {
namespace {

// Scales window points to pixels and turns y upside down, since SDL counts from the top. With a
// 400x300 window of 800x600 pixels, the point (10, 20) becomes (20, 599 - 40) = (20, 559). A
// window size of zero falls back to a scale of 1 instead of dividing by zero.
Vector2 MousePixels(int x, int y, const PointerSpace& s) {
    const float sx = s.windowWidth > 0 ? float(s.pixelWidth) / float(s.windowWidth) : 1.0f;
    const float sy = s.windowHeight > 0 ? float(s.pixelHeight) / float(s.windowHeight) : 1.0f;
    return {float(x) * sx, float(s.pixelHeight - 1) - float(y) * sy};
}

// SDL gives fingers as fractions of the window, so only the pixel size matters. At 600 pixels
// high, ny = 0 gives 599, ny = 1 gives 0 and ny = 0.25 gives 449.25. The clamp keeps an empty
// space at 0 rather than -1.
Vector2 TouchPixels(float nx, float ny, const PointerSpace& s) {
    return {nx * float(std::max(s.pixelWidth - 1, 0)), (1.0f - ny) * float(std::max(s.pixelHeight - 1, 0))};
}

}  // namespace

// SDL puts middle before right, while the engine has right as 1 and middle as 2, so subtracting
// one would swap them. An unknown button gives -1, which Translate drops.
int SdlInputTranslator::ButtonFromSdl(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

KeyCode SdlInputTranslator::KeyFromSdl(SDL_Keycode key) {
    // Printable keys share their ASCII values with KeyCode.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
        return static_cast<KeyCode>(key);
    // Relies on F1 to F12 being consecutive in both enums: F3 is F1 + 2 on either side. The keypad
    // range below needs the same of 1 to 9; SDL places keypad 0 after 9, so it has its own case.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(int(KeyCode::F1) + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(int(KeyCode::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        // Android's back button arrives as AC Back: the game treats it as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        default:
            return KeyCode::None;
    }
}

// Maps SDL's device and finger pair to a small id. A new press takes the lowest free one: with 0,
// 1 and 2 down, lifting 1 gives the next finger 1 again. A press of a finger already listed
// returns the id it has, without a second entry. When `down` is false, an unlisted finger gives
// -1.
int SdlInputTranslator::FingerId(const SDL_TouchFingerEvent& f, bool down) {
    for (const Finger& k : m_Fingers)
        if (k.device == f.touchId && k.finger == f.fingerId) return k.id;
    if (!down) return -1;
    int id = 0;
    while (std::any_of(m_Fingers.begin(), m_Fingers.end(), [&](const Finger& k) { return k.id == id; })) ++id;
    m_Fingers.push_back({f.touchId, f.fingerId, id});
    return id;
}

// Frees the id for the next press; a finger that is not listed is ignored.
void SdlInputTranslator::ReleaseFinger(const SDL_TouchFingerEvent& f) {
    std::erase_if(m_Fingers,
                  [&](const Finger& k) { return k.device == f.touchId && k.finger == f.fingerId; });
}

// Appends at most one event to `out` and never clears it, so callers can gather several events in
// one list.
void SdlInputTranslator::Translate(const SDL_Event& e, const PointerSpace& space,
                                   std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL makes mouse events out of touches; letting them through would report one finger
            // as both a touch and a mouse.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            out.push_back(InputEvent::MouseMove(MousePixels(e.motion.x, e.motion.y, space)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = ButtonFromSdl(e.button.button);
            if (b < 0) return;
            const Vector2 p = MousePixels(e.button.x, e.button.y, space);
            out.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(b, p)
                                                        : InputEvent::MouseUp(b, p));
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports its values with the opposite sign, so both axes are negated
            // to give the same direction either way.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.push_back(InputEvent::MouseWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip}));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse case: touches that SDL makes out of the mouse, which already arrives as
            // mouse events.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const int id = FingerId(e.tfinger, e.type == SDL_FINGERDOWN);
            if (id < 0) return;  // motion or lift of a finger whose press we never saw
            const Vector2 p = TouchPixels(e.tfinger.x, e.tfinger.y, space);
            if (e.type == SDL_FINGERDOWN) {
                out.push_back(InputEvent::TouchDown(id, p));
            } else if (e.type == SDL_FINGERMOTION) {
                out.push_back(InputEvent::TouchMove(id, p));
            } else {
                out.push_back(InputEvent::TouchUp(id, p));
                // Must come after FingerId has looked the finger up, since the lift itself still
                // needs the id.
                ReleaseFinger(e.tfinger);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped here, so a held key gives one KeyDown.
            if (e.key.repeat) return;
            const KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) return;
            out.push_back(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The fingers SDL was tracking are gone with the focus.
                m_Fingers.clear();
                out.push_back(InputEvent::FocusLost());
            }
            return;
        // Going to the background is treated as a focus loss: held fingers are forgotten, and a
        // later motion or lift of one yields nothing.
        case SDL_APP_WILLENTERBACKGROUND:
            m_Fingers.clear();
            out.push_back(InputEvent::FocusLost());
            return;
        default:
            return;
    }
}

namespace {

struct SdlInputGlobals {
    SdlInputTranslator translator;
    PointerSpace lastSpace;
    std::vector<InputEvent> scratch;
};

// Built on the first call, so it does not depend on the order in which other files' globals are
// initialised.
SdlInputGlobals& S() {
    static SdlInputGlobals s;
    return s;
}

// Returns 0, which SDL uses for no window, for events that carry no position; the caller then
// leaves the last size alone.
Uint32 EventWindowId(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        case SDL_MOUSEWHEEL:
            return e.wheel.windowID;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return e.tfinger.windowID;
        default:
            return 0;
    }
}

}  // namespace

void FeedSdlEventToInput(const SDL_Event& e) {
    SdlInputGlobals& s = S();
    // Touches without a window id use the last window's size.
    if (const Uint32 id = EventWindowId(e); id != 0) {
        // The lookup gives null once the window is gone; the previous size then stays in use.
        if (SDL_Window* w = SDL_GetWindowFromID(id)) {
            PointerSpace space;
            SDL_GetWindowSize(w, &space.windowWidth, &space.windowHeight);
            SDL_GetWindowSizeInPixels(w, &space.pixelWidth, &space.pixelHeight);
            // A size of zero would squash positions, so the last usable one is kept.
            if (space.pixelWidth > 0 && space.pixelHeight > 0) s.lastSpace = space;
        }
    }
    // Translate only appends, so without this the previous call's events would be queued again.
    // Clearing keeps the capacity for reuse.
    s.scratch.clear();
    s.translator.Translate(e, s.lastSpace, s.scratch);
    for (const InputEvent& ie : s.scratch) Input::QueueEvent(ie);
}

// Resets the translator only; the last window size stays for events that come without a window id.
void ResetSdlInput() {
    S().translator.Reset();
}

// Takes the device count at the moment of the call; a device connected later is not noticed until
// the next call.
void DetectSdlTouchSupport() {
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
}

}  // namespace engine
