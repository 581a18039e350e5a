#pragma once
// The backend of headless runs, tests and windows without a rumble device: keeps the patterns
// asked for, with the frame and the real and scaled time of each request. A long run keeps the
// latest MaxEntries or more, not all.
#include <cstddef>
#include <vector>

#include "packages/haptics/HapticBackend.h"

namespace haptics {

class RecordingHapticBackend : public HapticBackend {
public:
    struct Entry {
        Pattern pattern;
        int frame;
        double realtime;
        double time;
    };

    static constexpr size_t MaxEntries = 4096;

    void Play(Pattern pattern) override;

    // Every request so far, oldest first.
    const std::vector<Entry>& played() const { return m_Played; }
    void Clear() { m_Played.clear(); }

private:
    std::vector<Entry> m_Played;
};

}  // namespace haptics
