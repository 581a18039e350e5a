#pragma once
// Where patterns go: a device that rumbles, or a recorder.
#include "packages/haptics/HapticPattern.h"

namespace haptics {

class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    // Plays one pattern; answers at once (the device plays on by itself).
    virtual void Play(Pattern pattern) = 0;
};

}  // namespace haptics
