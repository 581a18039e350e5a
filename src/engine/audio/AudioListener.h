#pragma once
// The ears of the scene, usually on the camera: positional sources are heard from here. The
// master volume and the global pause belong to the class, as there is one pair of ears.
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
    LS_COMPONENT(AudioListener, Behaviour)
public:
    // 0..1, applied to every source.
    static float volume() { return s_Volume; }
    static void SetVolume(float volume);
    // Holds every source but those that ignore the listener pause. Paused sources still count
    // as playing: they go on where they were when the pause ends.
    static bool pause() { return s_Pause; }
    static void SetPause(bool pause) { s_Pause = pause; }

    // The first enabled listener, or null.
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    // Engine start and teardown.
    static void ResetInternal();

private:
    static inline float s_Volume = 1.0f;
    static inline bool s_Pause = false;
};

}  // namespace engine
