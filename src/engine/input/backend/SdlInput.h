#pragma once
// SDL events to engine input events. The platform's event pump hands every SDL event to
// FeedSdlEventToInput; events input does not care about are ignored.
#include <vector>

#include <SDL.h>

#include "engine/input/InputEvent.h"

namespace engine {

// Window size in SDL's points and the drawable size in pixels (they differ on high-DPI screens).
struct PointerSpace {
    int windowWidth = 540, windowHeight = 960;
    int pixelWidth = 540, pixelHeight = 960;
};

class SdlInputTranslator {
public:
    // Appends the engine events for `e`. SDL's own touch-to-mouse and mouse-to-touch
    // emulation is dropped: the Input state simulates the mouse from the first touch itself,
    // the same way for SDL and scripted touches.
    void Translate(const SDL_Event& e, const PointerSpace& space, std::vector<InputEvent>& out);
    void Reset() { m_Fingers.clear(); }

    static KeyCode KeyFromSdl(SDL_Keycode key);
    // SDL_BUTTON_LEFT, RIGHT, MIDDLE, X1, X2 to 0, 1, 2, 3, 4; -1 for others.
    static int ButtonFromSdl(int sdlButton);

private:
    struct Finger {
        SDL_TouchID device;
        SDL_FingerID finger;
        int id;
    };
    int FingerId(const SDL_TouchFingerEvent& f, bool down);
    void ReleaseFinger(const SDL_TouchFingerEvent& f);

    std::vector<Finger> m_Fingers;
};

// Translates with the pointer space of the event's window and queues into Input.
void FeedSdlEventToInput(const SDL_Event& e);
// Drops finger bookkeeping (a new window or a restarted app loop).
void ResetSdlInput();
// Sets Input::touchSupported from the touch devices SDL knows about.
void DetectSdlTouchSupport();

}  // namespace engine
