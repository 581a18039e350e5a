/*
 * Fills SDL_Event structs from plain descriptions and passes each one to an SdlInputTranslator,
 * collecting the engine events that come out. The translator lives as long as the object, so a
 * finger pressed in one Translate call can move or lift in a later one. The window and pixel sizes
 * are fixed at construction and apply to every event.
 */
#include "engine/input/backend/SdlEventReplay.h"

#include <cstring>

#include "engine/input/backend/SdlInput.h"

namespace engine {

// Holding the SDL-dependent members here keeps SDL types out of the header.
struct SdlEventReplay::Impl {
    SdlInputTranslator translator;
    PointerSpace space;
};

SdlEventReplay::SdlEventReplay(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight)
    : m_Impl(new Impl) {
    m_Impl->space = {windowWidth, windowHeight, pixelWidth, pixelHeight};
}

SdlEventReplay::~SdlEventReplay() {
    delete m_Impl;
}

std::vector<InputEvent> SdlEventReplay::Translate(const std::vector<SdlDeviceEvent>& events) {
    using K = SdlDeviceEvent::Kind;
    std::vector<InputEvent> out;
    for (const SdlDeviceEvent& d : events) {
        SDL_Event e;
        // Fields not set below are read as zero, such as the wheel's `which`, which the translator
        // compares with SDL_TOUCH_MOUSEID.
        std::memset(&e, 0, sizeof e);
        switch (d.kind) {
            case K::MouseMotion:
                e.type = SDL_MOUSEMOTION;
                e.motion.which = d.fromTouchEmulation ? SDL_TOUCH_MOUSEID : 0;
                e.motion.x = static_cast<Sint32>(d.x);
                e.motion.y = static_cast<Sint32>(d.y);
                break;
            case K::MouseButtonDown:
            case K::MouseButtonUp:
                e.type = d.kind == K::MouseButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.which = d.fromTouchEmulation ? SDL_TOUCH_MOUSEID : 0;
                e.button.button = static_cast<Uint8>(d.sdlButton);
                e.button.state = d.kind == K::MouseButtonDown ? SDL_PRESSED : SDL_RELEASED;
                e.button.x = static_cast<Sint32>(d.x);
                e.button.y = static_cast<Sint32>(d.y);
                break;
            case K::MouseWheel:
                e.type = SDL_MOUSEWHEEL;
                e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                // The translator reads the precise values, so a scroll of 0.5 survives here while
                // the whole-number fields below truncate it to 0.
                e.wheel.preciseX = d.x;
                e.wheel.preciseY = d.y;
                e.wheel.x = static_cast<Sint32>(d.x);
                e.wheel.y = static_cast<Sint32>(d.y);
                break;
            case K::FingerDown:
            case K::FingerMotion:
            case K::FingerUp:
                e.type = d.kind == K::FingerDown     ? SDL_FINGERDOWN
                         : d.kind == K::FingerMotion ? SDL_FINGERMOTION
                                                     : SDL_FINGERUP;
                // All fingers share one device, so fingerId alone tells them apart. The device
                // must differ from SDL_MOUSE_TOUCHID, or the translator would drop the touch.
                e.tfinger.touchId = 1;
                e.tfinger.fingerId = d.fingerId;
                e.tfinger.x = d.x;
                e.tfinger.y = d.y;
                e.tfinger.pressure = 1.0f;
                break;
            case K::KeyDown:
            case K::KeyUp:
                e.type = d.kind == K::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.state = d.kind == K::KeyDown ? SDL_PRESSED : SDL_RELEASED;
                e.key.repeat = d.repeat ? 1 : 0;
                // SDL answers SDLK_UNKNOWN for a name it does not know; KeyFromSdl maps that to
                // KeyCode::None, and the event yields nothing.
                e.key.keysym.sym = SDL_GetKeyFromName(d.key.c_str());
                e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
                break;
            case K::FocusLost:
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                break;
        }
        m_Impl->translator.Translate(e, m_Impl->space, out);
    }
    return out;
}

}  // namespace engine
