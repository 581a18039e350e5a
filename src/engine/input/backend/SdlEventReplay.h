#pragma once
// Builds real SDL_Event structs from a plain description and runs them through the
// translator, so tests outside backend/ can check the SDL path without SDL headers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct SdlDeviceEvent {
    enum class Kind {
        MouseMotion,
        MouseButtonDown,
        MouseButtonUp,
        MouseWheel,
        FingerDown,
        FingerMotion,
        FingerUp,
        KeyDown,
        KeyUp,
        FocusLost,
    };
    Kind kind = Kind::MouseMotion;
    // Mouse: window points from the top-left; fingers: 0..1 from the top-left; wheel: x and y.
    float x = 0, y = 0;
    int sdlButton = 1;                // SDL numbering: 1 left, 2 middle, 3 right
    int64_t fingerId = 0;             // SDL's finger id (any number)
    std::string key;                  // SDL key name: "T", "Escape", "Up" …
    bool repeat = false;              // a key-repeat press
    bool fromTouchEmulation = false;  // mouse events SDL synthesises from touches

    static SdlDeviceEvent Mouse(Kind k, float x, float y, int sdlButton = 1) {
        SdlDeviceEvent e;
        e.kind = k;
        e.x = x;
        e.y = y;
        e.sdlButton = sdlButton;
        return e;
    }
    static SdlDeviceEvent Finger(Kind k, int64_t id, float nx, float ny) {
        SdlDeviceEvent e;
        e.kind = k;
        e.fingerId = id;
        e.x = nx;
        e.y = ny;
        return e;
    }
    static SdlDeviceEvent Key(Kind k, std::string name, bool repeat = false) {
        SdlDeviceEvent e;
        e.kind = k;
        e.key = std::move(name);
        e.repeat = repeat;
        return e;
    }
};

// One translator shared by successive calls, like the live event pump.
class SdlEventReplay {
public:
    SdlEventReplay(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    ~SdlEventReplay();
    SdlEventReplay(const SdlEventReplay&) = delete;
    SdlEventReplay& operator=(const SdlEventReplay&) = delete;

    std::vector<InputEvent> Translate(const std::vector<SdlDeviceEvent>& events);

private:
    struct Impl;
    Impl* m_Impl;
};

}  // namespace engine
