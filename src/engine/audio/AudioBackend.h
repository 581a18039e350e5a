#pragma once
// Where the mixer runs: on a sound device's callback thread, or headless on the game clock.
#include <cstdint>

#include "engine/audio/MixerTypes.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    // True when a device plays the voices in real time; false when the game clock must move
    // them on (Advance).
    virtual bool hasDeviceClock() const = 0;
    // False when the command cannot be taken now (a full queue); the caller keeps it and
    // tries again later, in order.
    virtual bool TrySubmit(const MixerCommand& c) = 0;
    virtual VoiceStatus Status(int slot) const = 0;
    // The seq of the last command the mixer applied.
    virtual uint64_t appliedSeq() const = 0;
    virtual void Advance(double /*unscaledSeconds*/, double /*scaledSeconds*/) {}
    // The application went to the background (or came back).
    virtual void SetDevicePaused(bool /*paused*/) {}
};

}  // namespace engine
