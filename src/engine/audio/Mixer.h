#pragma once
// The voices and their mix. Single-threaded: on a device the audio callback owns it; headless,
// the main thread does. Render and Advance never allocate and never lock.
#include <array>

#include "engine/audio/MixerTypes.h"

namespace engine {

class Mixer {
public:
    explicit Mixer(int sampleRate = kMixerSampleRate) : m_SampleRate(sampleRate) {}

    void Apply(const MixerCommand& c);

    // Adds every voice into `stereo` (frames x 2 floats, overwritten) and moves the voices on.
    // Volume changes, pauses and stops ramp over the block instead of clicking.
    void Render(float* stereo, int frames);

    // Moves the voices on without making sound (headless): `unscaledSeconds` for voices on the
    // real clock, `scaledSeconds` for those that follow the time scale.
    void Advance(double unscaledSeconds, double scaledSeconds);

    VoiceStatus Status(int slot) const;
    int aliveVoices() const;
    int sampleRate() const { return m_SampleRate; }

private:
    enum class State : uint8_t { Free, Playing, Stopping };
    struct Voice {
        State state = State::Free;
        uint32_t generation = 0;
        const PcmBuffer* clip = nullptr;
        VoiceParams params;
        double position = 0.0;
        bool paused = false;
        float gainL = 0.0f, gainR = 0.0f;  // where the last block's ramp ended
    };

    bool Heard(const Voice& v) const;   // not held by its own pause or the listener's
    double Rate(const Voice& v) const;  // clip frames per output frame
    void TargetGains(const Voice& v, float& l, float& r) const;
    // Moves the position by `step` frames; false when a non-looping voice ran off its end.
    static bool Step(Voice& v, double step, double frames);
    void RenderVoice(Voice& v, float* stereo, int frames);

    int m_SampleRate;
    std::array<Voice, kMaxVoices> m_Voices;
    float m_ListenerVolume = 1.0f;
    bool m_ListenerPaused = false;
    float m_TimeScale = 1.0f;
};

}  // namespace engine
