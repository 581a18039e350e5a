#pragma once
// Decoded sound: interleaved float samples in [-1, 1]. Immutable once a voice plays it (the
// audio thread reads it without locks), so it is shared as shared_ptr<const PcmBuffer>.
#include <cstddef>
#include <vector>

namespace engine {

struct PcmBuffer {
    int channels = 1;  // 1 or 2
    int sampleRate = 48000;
    std::vector<float> samples;
    // A stand-in for a sound nobody hears: no samples, only its length in frames (the mixer
    // plays it as silence), so a headless or offscreen run does not hold zeros for every clip.
    size_t silentFrames = 0;

    size_t frames() const {
        if (samples.empty()) return silentFrames;
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace engine
