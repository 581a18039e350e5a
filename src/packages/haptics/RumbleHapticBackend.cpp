#include "packages/haptics/RumbleHapticBackend.h"

#include <algorithm>
#include <cstdint>

#include "engine/input/Rumble.h"

namespace haptics {

void RumbleHapticBackend::Play(Pattern pattern) {
    // A controller's motors spin up more slowly than a phone's actuator follows taps, so a
    // pattern plays as one rumble as strong as its strongest tap and as long as all of it.
    float strength = 0;
    float seconds = 0;
    for (const Pulse& p : PatternPulses(pattern)) {
        strength = std::max(strength, p.strength);
        seconds += p.seconds + p.gap;
    }
    engine::Rumble::Play(strength * 0.6f, strength, static_cast<uint32_t>(seconds * 1000.0f + 0.5f));
}

}  // namespace haptics
