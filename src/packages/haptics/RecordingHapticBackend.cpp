#include "packages/haptics/RecordingHapticBackend.h"

#include <cstddef>

#include "engine/core/Time.h"

namespace haptics {

void RecordingHapticBackend::Play(Pattern pattern) {
    // Dropping the older half at once keeps the cost of a request constant on average.
    if (m_Played.size() >= 2 * MaxEntries)
        m_Played.erase(m_Played.begin(), m_Played.begin() + static_cast<std::ptrdiff_t>(MaxEntries));
    m_Played.push_back({pattern, engine::Time::frameCount(), engine::Time::realtimeSinceStartupAsDouble(),
                        engine::Time::timeAsDouble()});
}

}  // namespace haptics
