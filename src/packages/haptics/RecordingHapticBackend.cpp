#include "packages/haptics/RecordingHapticBackend.h"

#include "engine/core/Time.h"

namespace haptics {

void RecordingHapticBackend::Play(Pattern pattern) {
    m_Played.push_back({pattern, engine::Time::frameCount(), engine::Time::realtimeSinceStartupAsDouble(),
                        engine::Time::timeAsDouble()});
}

}  // namespace haptics
