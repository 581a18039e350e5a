#pragma once
// Short haptic patterns behind one call. The backend is a rumble device when the engine has
// one and a recorder otherwise (headless runs, tests); a test may install its own.
#include <memory>

#include "packages/haptics/HapticBackend.h"
#include "packages/haptics/HapticPattern.h"

namespace haptics {

class RecordingHapticBackend;

class Haptics {
public:
    // Plays a pattern on the current backend. Callers decide whether the player wants it.
    static void Play(Pattern pattern);
    // Replaces the backend; null goes back to the automatic choice.
    static void SetBackend(std::unique_ptr<HapticBackend> backend);
    // The backend in use (chosen on first use when none was set).
    static HapticBackend& backend();
    // The backend as a recorder, or null when it is not one.
    static RecordingHapticBackend* recorder();
    // Installs a fresh recorder and answers it.
    static RecordingHapticBackend& Record();

private:
    static inline std::unique_ptr<HapticBackend> s_Backend;
};

}  // namespace haptics
