#pragma once
// The backend of headless runs and tests: keeps every pattern asked for, with the frame and
// the real and scaled time of the request.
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

    void Play(Pattern pattern) override;

    // Every request so far, oldest first.
    const std::vector<Entry>& played() const { return m_Played; }
    void Clear() { m_Played.clear(); }

private:
    std::vector<Entry> m_Played;
};

}  // namespace haptics
