/*
 * Forwards patterns to one shared backend, created on first use unless one was installed before.
 */
#include "packages/haptics/Haptics.h"

#include "engine/input/Rumble.h"
#include "packages/haptics/RecordingHapticBackend.h"
#include "packages/haptics/RumbleHapticBackend.h"

namespace haptics {

void Haptics::Play(Pattern pattern) {
    backend().Play(pattern);
}

void Haptics::SetBackend(std::unique_ptr<HapticBackend> backend) {
    s_Backend = std::move(backend);
}

HapticBackend& Haptics::backend() {
    if (!s_Backend) {
        if (engine::Rumble::available())
            s_Backend = std::make_unique<RumbleHapticBackend>();
        else
            s_Backend = std::make_unique<RecordingHapticBackend>();
    }
    return *s_Backend;
}

RecordingHapticBackend* Haptics::recorder() {
    // Asking for the recorder also creates the backend if there is none yet.
    return dynamic_cast<RecordingHapticBackend*>(&backend());
}

RecordingHapticBackend& Haptics::Record() {
    auto r = std::make_unique<RecordingHapticBackend>();
    // Taken before the move empties `r`; it stays valid until the backend is replaced.
    RecordingHapticBackend& ref = *r;
    s_Backend = std::move(r);
    return ref;
}

}  // namespace haptics
