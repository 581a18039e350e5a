#pragma once
// Headless audio: the same mixer and voices, moved on by the game clock, with no device and no
// sound. Sources start, loop, pause and finish exactly when they would on a device.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    bool hasDeviceClock() const override { return false; }
    bool TrySubmit(const MixerCommand& c) override {
        m_Mixer.Apply(c);
        m_Applied = c.seq;
        return true;
    }
    VoiceStatus Status(int slot) const override { return m_Mixer.Status(slot); }
    uint64_t appliedSeq() const override { return m_Applied; }
    void Advance(double unscaledSeconds, double scaledSeconds) override {
        m_Mixer.Advance(unscaledSeconds, scaledSeconds);
    }

    const Mixer& mixer() const { return m_Mixer; }

private:
    Mixer m_Mixer;
    uint64_t m_Applied = 0;
};

}  // namespace engine
