#pragma once
// Small measurements on sample buffers for the audio tests.
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine::test {

// Upward zero crossings of one channel in frames [from, to).
inline int UpCrossings(const std::vector<float>& s, int channels, size_t from, size_t to, int channel = 0) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[(i - 1) * channels + channel] < 0.0f && s[i * channels + channel] >= 0.0f) ++n;
    return n;
}

inline float Peak(const std::vector<float>& s, int channels = 1, int channel = -1) {
    float p = 0.0f;
    for (size_t i = 0; i < s.size(); ++i)
        if (channel < 0 || static_cast<int>(i % channels) == channel) p = std::max(p, std::abs(s[i]));
    return p;
}

inline double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double acc = 0.0;
    for (size_t i = from; i < to; ++i) acc += double(s[i]) * s[i];
    return to > from ? std::sqrt(acc / double(to - from)) : 0.0;
}

}  // namespace engine::test
