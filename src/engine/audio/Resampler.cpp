#include "engine/audio/Resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace engine {
namespace {

constexpr int kZeroCrossings = 16;  // filter half-width, in zero crossings of the sinc
constexpr int kTableResolution = 512;
constexpr double kPi = 3.14159265358979323846;

// sinc(x) * Blackman window, for x from 0 to kZeroCrossings, sampled kTableResolution times a unit.
const std::array<float, kZeroCrossings * kTableResolution + 2>& KernelTable() {
    static const auto table = [] {
        std::array<float, kZeroCrossings * kTableResolution + 2> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const double x = static_cast<double>(i) / kTableResolution;
            if (x >= kZeroCrossings) {
                t[i] = 0.0f;
                continue;
            }
            const double sinc = x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            const double w = x / kZeroCrossings;  // 0 at the centre, 1 at the edge
            const double blackman = 0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(2 * kPi * w);
            t[i] = static_cast<float>(sinc * blackman);
        }
        return t;
    }();
    return table;
}

float Kernel(double x) {
    x = std::abs(x);
    if (x >= kZeroCrossings) return 0.0f;
    const double pos = x * kTableResolution;
    const size_t i = static_cast<size_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(i));
    const auto& t = KernelTable();
    return t[i] + (t[i + 1] - t[i]) * frac;
}

}  // namespace

PcmBuffer Resample(const PcmBuffer& in, int targetRate) {
    if (in.sampleRate == targetRate || targetRate <= 0 || in.sampleRate <= 0) return in;
    if (in.channels < 1 || in.channels > 2) return in;
    PcmBuffer out;
    out.channels = in.channels;
    out.sampleRate = targetRate;
    const size_t inFrames = in.frames();
    const double ratio = static_cast<double>(targetRate) / in.sampleRate;
    const size_t outFrames = static_cast<size_t>(std::llround(static_cast<double>(inFrames) * ratio));
    out.samples.assign(outFrames * static_cast<size_t>(in.channels), 0.0f);
    if (inFrames == 0) return out;

    // Output frame j sits at input position j * down / up. Its fractional part takes only `up`
    // values, so the filter for each is computed once (a polyphase filter bank).
    const int64_t g = std::gcd(static_cast<int64_t>(targetRate), static_cast<int64_t>(in.sampleRate));
    const int64_t up = targetRate / g, down = in.sampleRate / g;
    // Below 1 when going down: the filter widens and cuts at the new Nyquist frequency.
    const double cutoff = std::min(1.0, ratio);
    const int half = static_cast<int>(std::ceil(kZeroCrossings / cutoff));
    const int taps = 2 * half;
    const int64_t phases = std::min<int64_t>(up, 4096);  // odd rate pairs: within 1/4096 of a frame
    std::vector<float> bank(static_cast<size_t>(phases * taps));
    for (int64_t p = 0; p < phases; ++p) {
        const double frac = static_cast<double>(p) / static_cast<double>(phases);
        float* w = &bank[static_cast<size_t>(p * taps)];
        double sum = 0.0;
        for (int i = 0; i < taps; ++i) {
            // Tap i reads input frame base - half + 1 + i, at distance (half - 1 - i) + frac.
            const double d = static_cast<double>(half - 1 - i) + frac;
            const double v = cutoff * Kernel(d * cutoff);
            w[i] = static_cast<float>(v);
            sum += v;
        }
        // The taps sum to almost exactly one; dividing by their sum keeps a constant signal exact.
        if (sum > 1e-9)
            for (int i = 0; i < taps; ++i) w[i] = static_cast<float>(w[i] / sum);
    }

    const int ch = in.channels;
    const float* src = in.samples.data();
    const int64_t last = static_cast<int64_t>(inFrames) - 1;
    for (size_t j = 0; j < outFrames; ++j) {
        const int64_t num = static_cast<int64_t>(j) * down;
        const int64_t base = num / up;
        const int64_t phase = phases == up ? num % up : (num % up) * phases / up;
        const float* w = &bank[static_cast<size_t>(phase * taps)];
        const int64_t first = base - half + 1;
        float acc0 = 0.0f, acc1 = 0.0f;
        if (first >= 0 && first + taps - 1 <= last) {
            const float* s = src + first * ch;
            if (ch == 1) {
                for (int i = 0; i < taps; ++i) acc0 += w[i] * s[i];
            } else {
                for (int i = 0; i < taps; ++i) {
                    acc0 += w[i] * s[2 * i];
                    acc1 += w[i] * s[2 * i + 1];
                }
            }
        } else {
            for (int i = 0; i < taps; ++i) {
                const int64_t k = first + i;
                if (k < 0 || k > last) continue;  // silence outside the clip
                acc0 += w[i] * src[k * ch];
                if (ch == 2) acc1 += w[i] * src[k * ch + 1];
            }
        }
        out.samples[j * static_cast<size_t>(ch)] = acc0;
        if (ch == 2) out.samples[j * 2 + 1] = acc1;
    }
    return out;
}

}  // namespace engine
