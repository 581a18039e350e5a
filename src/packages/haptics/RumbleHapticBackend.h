#pragma once
// Plays patterns on the engine's rumble device (a game controller or haptic device).
#include "packages/haptics/HapticBackend.h"

namespace haptics {

class RumbleHapticBackend : public HapticBackend {
public:
    void Play(Pattern pattern) override;
};

}  // namespace haptics
