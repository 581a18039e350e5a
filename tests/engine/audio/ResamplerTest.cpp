/*
 * Checks Resample against sine tones whose correct output can be computed at any rate. The tests
 * compare length, format and waveform across several rate pairs, measure what is left of a tone
 * too high for the new rate, and cover input that needs no conversion or has no frames.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/Resampler.h"
#include "engine/audio/SignalChecks.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The second channel is inverted at half amplitude, so swapped or blended channels would show up
// as a large error.
PcmBuffer Tone(double hz, int rate, double seconds, int channels = 1) {
    PcmBuffer p;
    p.channels = channels;
    p.sampleRate = rate;
    const size_t n = size_t(seconds * rate);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            p.samples.push_back(float(std::sin(2 * kPi * hz * double(i) / rate) * (c ? -0.5 : 1.0)));
    return p;
}

TEST(Resampler, KeepsTheLengthAndTheToneAcrossCommonRates) {
    const struct {
        int from, to;
        double hz;
    } cases[] = {{44100, 48000, 1000}, {22050, 48000, 3000}, {96000, 48000, 10000}, {8000, 48000, 440},
                 {48000, 44100, 5000}, {22222, 48000, 1000}, {11025, 48000, 2000}};
    for (const auto& c : cases) {
        const PcmBuffer in = Tone(c.hz, c.from, 0.5, 2);
        const PcmBuffer out = Resample(in, c.to);
        EXPECT_EQ(out.sampleRate, c.to);
        EXPECT_EQ(out.channels, 2);
        // The exact length can be fractional: 5512 frames at 11025 Hz come to about 23997.8 at
        // 48000, hence the tolerance of one frame.
        EXPECT_NEAR(double(out.frames()), double(in.frames()) * c.to / c.from, 1.0)
            << c.from << " -> " << c.to;
        // Away from the edges the output is the same tone sampled at the new rate.
        double worst = 0.0;
        for (size_t i = out.frames() / 4; i < out.frames() * 3 / 4; ++i) {
            const double t = double(i) / c.to;
            worst = std::max(worst, std::abs(out.samples[i * 2] - std::sin(2 * kPi * c.hz * t)));
            // Adding cancels the inverted right channel. As t starts at output frame 0, a delay
            // added by the filter would also count as error.
            worst = std::max(worst, std::abs(out.samples[i * 2 + 1] + 0.5 * std::sin(2 * kPi * c.hz * t)));
        }
        EXPECT_LT(worst, 3e-3) << c.from << " -> " << c.to << " at " << c.hz << " Hz";
    }
}

TEST(Resampler, GoingDownFiltersOutWhatTheNewRateCannotHold) {
    // 30 kHz fits in 96 kHz but not in 48 kHz, where it would fold back to 18 kHz.
    const PcmBuffer out = Resample(Tone(30000, 96000, 0.25), 48000);
    // A full-scale sine has an RMS of about 0.707, so this asks for a reduction of roughly 47 dB.
    EXPECT_LT(test::Rms(out.samples, out.frames() / 4, out.frames() * 3 / 4), 0.003);
}

TEST(Resampler, SameRateAndEmptyInputs) {
    const PcmBuffer in = Tone(100, 48000, 0.01);
    // Equal rates must return the samples bit for bit, with no filtering.
    EXPECT_EQ(Resample(in, 48000).samples, in.samples);
    PcmBuffer empty;
    empty.sampleRate = 22050;
    const PcmBuffer out = Resample(empty, 48000);
    EXPECT_EQ(out.frames(), 0u);
    EXPECT_EQ(out.sampleRate, 48000);
}

}  // namespace
}  // namespace engine
