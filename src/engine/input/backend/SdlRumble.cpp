/*
 * Wraps SDL's two rumble APIs behind RumbleDevice. OpenSdlRumbleDevice tries game controllers
 * first, then haptic devices, and gives the first one that can rumble to a wrapper object, which
 * keeps the SDL handle open for its lifetime and closes it when destroyed.
 */
#include "engine/input/backend/SdlRumble.h"

#include <cstdint>
#include <string>

#include <SDL.h>

namespace engine {

namespace {

// Maps 0..1 to SDL's 16-bit motor range, dropping the fraction: 0.5 gives 32767, 1 gives 65535.
Uint16 Motor(float v) {
    return static_cast<Uint16>(v * 65535.0f);
}

class SdlControllerRumble final : public RumbleDevice {
public:
    explicit SdlControllerRumble(SDL_GameController* c) : m_Controller(c) {}
    ~SdlControllerRumble() override { SDL_GameControllerClose(m_Controller); }
    bool Rumble(float low, float high, uint32_t ms) override {
        return SDL_GameControllerRumble(m_Controller, Motor(low), Motor(high), ms) == 0;
    }
    std::string description() const override {
        const char* n = SDL_GameControllerName(m_Controller);
        return std::string("controller ") + (n ? n : "?");
    }

private:
    SDL_GameController* m_Controller;
};

class SdlHapticRumble final : public RumbleDevice {
public:
    explicit SdlHapticRumble(SDL_Haptic* h) : m_Haptic(h) {}
    ~SdlHapticRumble() override { SDL_HapticClose(m_Haptic); }
    bool Rumble(float low, float high, uint32_t ms) override {
        // The simple haptic call takes one strength, so the stronger of the two motors wins.
        return SDL_HapticRumblePlay(m_Haptic, low > high ? low : high, ms) == 0;
    }
    std::string description() const override { return "haptic device"; }

private:
    SDL_Haptic* m_Haptic;
};

}  // namespace

std::unique_ptr<RumbleDevice> OpenSdlRumbleDevice() {
    // Must run before the loops, as SDL counts no devices until these subsystems are up.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        // From here the wrapper owns the handle; a controller without rumble is closed below
        // instead.
        if (SDL_GameControllerHasRumble(c)) return std::make_unique<SdlControllerRumble>(c);
        SDL_GameControllerClose(c);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            return std::make_unique<SdlHapticRumble>(h);
        SDL_HapticClose(h);
    }
    return nullptr;
}

}  // namespace engine
