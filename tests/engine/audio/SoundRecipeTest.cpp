/*
 * Checks recipe parsing and synthesis from the outside: JSON text goes through SoundRecipe::Parse,
 * the resulting recipe through Synthesize, and the samples are measured rather than compared with
 * stored audio. The measures are frame counts, peaks, RMS levels and upward zero crossings, which
 * give the pitch. Tests of good recipes share one helper that parses and renders, while the test
 * of bad recipes calls Parse alone and looks at the error text. The last test reads sound files
 * from the source tree, so it needs that tree on disk.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/audio/SignalChecks.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
// Frame counts below follow from this rate, for example 0.2 s is 9600 frames and 0.05 s is 2400.
constexpr int kRate = 48000;

// Parses and renders in one step. A recipe that fails to parse marks the test as failed with the
// parser's message but does not stop it: the caller gets an empty buffer, so check the length with
// an ASSERT before touching front() or back().
PcmBuffer Make(std::string_view json) {
    std::string error;
    auto r = SoundRecipe::Parse(json, "test.json", &error);
    EXPECT_TRUE(r) << error;
    return r ? Synthesize(*r, kRate) : PcmBuffer{};
}

TEST(SoundRecipe, OscillatorsHaveTheirPitch) {
    // The doubled braces in the format string come out as single JSON braces; the lone {} takes
    // the wave name.
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        const PcmBuffer p = Make(
            fmt::format(R"({{"duration": 0.5, "layers": [{{"wave": "{}", "frequency": 1000}}]}})", wave));
        EXPECT_EQ(p.frames(), size_t(kRate / 2)) << wave;
        // 1000 Hz for 0.5 s is 500 cycles with one upward crossing each. The margin of 3 allows
        // for crossings gained or lost at the two ends.
        EXPECT_NEAR(test::UpCrossings(p.samples, 1, 0, p.frames()), 500, 3) << wave;
        EXPECT_LE(test::Peak(p.samples), 1.0f) << wave;
        EXPECT_GT(test::Peak(p.samples), 0.7f) << wave;
    }
}

TEST(SoundRecipe, EnvelopeStartsAndEndsSilentAndShapesTheMiddle) {
    // The recipe gives no duration of its own, so the length has to come from the layer: 0.2 s, or
    // 9600 frames.
    const PcmBuffer p = Make(R"({"layers": [{"wave": "square", "frequency": 200, "duration": 0.2,
        "envelope": {"attack": 0.05, "decay": 0.05, "sustain": 0.5, "release": 0.05}}]})");
    ASSERT_EQ(p.frames(), size_t(0.2 * kRate));
    EXPECT_LT(std::abs(p.samples.front()), 0.01f);
    EXPECT_LT(std::abs(p.samples.back()), 0.01f);
    // Turns seconds into sample indexes. This works because the sound is mono, so one frame is one
    // sample; stereo would need twice the index.
    const auto window = [&](double t0, double t1) {
        return test::Rms(p.samples, size_t(t0 * kRate), size_t(t1 * kRate));
    };
    // Attack ends at 0.05 s, decay at 0.10 s, and release begins at 0.15 s, so 0.11 to 0.14 s lies
    // wholly in the sustain. A square wave's RMS equals its amplitude, which makes the expected
    // value 0.5 itself.
    EXPECT_NEAR(window(0.11, 0.14), 0.5, 0.05);           // the sustain level of a full-scale square
    // This window straddles 0.05 s, where the attack hands over to the decay.
    EXPECT_GT(window(0.045, 0.055), window(0.11, 0.14));  // the attack's peak is above the sustain
}

TEST(SoundRecipe, EnvelopeLongerThanTheLayerShrinksToFit) {
    // The envelope asks for 0.1 + 0.1 + 0.1 = 0.3 s inside a 0.05 s layer. The layer keeps its
    // length, and the envelope must still rise to an audible level and come back to near zero by
    // the last sample.
    const PcmBuffer p = Make(R"({"layers": [{"wave": "sine", "frequency": 300, "duration": 0.05,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})");
    EXPECT_EQ(p.frames(), size_t(0.05 * kRate));
    EXPECT_GT(test::Peak(p.samples), 0.2f);
    EXPECT_LT(std::abs(p.samples.back()), 0.01f);
}

TEST(SoundRecipe, PitchSweepsGoWhereTheySay) {
    for (const char* sweep : {"exponential", "linear"}) {
        const PcmBuffer p = Make(fmt::format(
            R"({{"duration": 1, "layers": [{{"wave": "sine", "frequency": 2000, "frequencyEnd": 200, "sweep": "{}"}}]}})",
            sweep));
        // Counts the first tenth of a second. A linear fall from 2000 Hz averages 1910 Hz there,
        // about 191 crossings, and an exponential one gives about 179, so the margin has to admit
        // both.
        const int early = test::UpCrossings(p.samples, 1, 0, kRate / 10);
        // In the last tenth the linear sweep still averages 290 Hz, about 29 crossings, against
        // about 22 for the exponential one. The linear result therefore sits near the upper limit
        // of 21 + 8.
        const int late = test::UpCrossings(p.samples, 1, kRate * 9 / 10, kRate);
        EXPECT_NEAR(early, 190, 25) << sweep;
        EXPECT_NEAR(late, 21, 8) << sweep;
    }
}

TEST(SoundRecipe, NoiseIsRepeatableBySeedAndFilterable) {
    // A format string with three slots: noise colour, seed, and extra JSON placed after the seed.
    // It is held in a variable, so fmt::runtime is needed to skip the compile-time format check.
    const char* base = R"({{"duration": 0.2, "layers": [{{"wave": "noise", "noise": "{}", "seed": {}{}}}]}})";
    const PcmBuffer a = Make(fmt::format(fmt::runtime(base), "white", 5, ""));
    const PcmBuffer b = Make(fmt::format(fmt::runtime(base), "white", 5, ""));
    const PcmBuffer c = Make(fmt::format(fmt::runtime(base), "white", 6, ""));
    // The same seed must give identical samples, not just similar ones, so the vectors are
    // compared exactly.
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    for (const char* colour : {"pink", "brown"}) {
        const PcmBuffer n = Make(fmt::format(fmt::runtime(base), colour, 1, ""));
        // The lower limit on RMS catches a colour that comes out silent, which the peak check
        // alone would accept.
        EXPECT_GT(test::Rms(n.samples, 0, n.samples.size()), 0.02) << colour;
        EXPECT_LE(test::Peak(n.samples), 1.0f) << colour;
    }
    // A low-pass at 200 Hz leaves far fewer zero crossings than raw white noise has.
    const PcmBuffer low = Make(
        fmt::format(fmt::runtime(base), "white", 5, R"(, "filter": {"type": "lowpass", "cutoff": 200})"));
    // Independent random samples cross upward about once in four, so 9600 samples give roughly
    // 2400 crossings. The factor of 10 then asks for fewer than about 240 after the filter.
    EXPECT_LT(test::UpCrossings(low.samples, 1, 0, low.frames()) * 10,
              test::UpCrossings(a.samples, 1, 0, a.frames()));
}

TEST(SoundRecipe, LayersStartLateAndPanInStereo) {
    // Start 0.1 s plus duration 0.1 s makes a sound of 0.2 s; the time before the start counts
    // towards the length.
    const PcmBuffer p = Make(R"({"channels": 2, "layers": [
        {"wave": "sine", "frequency": 500, "start": 0.1, "duration": 0.1, "pan": -1}]})");
    EXPECT_EQ(p.channels, 2);
    EXPECT_EQ(p.frames(), size_t(0.2 * kRate));
    // Samples of the two channels are interleaved, so the first 0.1 s is 4800 frames but 9600
    // samples. Nothing may be mixed in before the start, hence the exact zero.
    EXPECT_EQ(test::Rms(p.samples, 0, size_t(0.1 * kRate) * 2), 0.0);
    // The last two arguments pick every second sample, starting at 0 for the left channel and 1
    // for the right. A pan of -1 must leave the right one at exactly zero.
    EXPECT_GT(test::Peak(p.samples, 2, 0), 0.5f);
    EXPECT_EQ(test::Peak(p.samples, 2, 1), 0.0f);
}

TEST(SoundRecipe, BadRecipesNameTheField) {
    // Pairs a recipe with a part of the error it must give. Matching a part lets the rest of the
    // wording change, but the field path, such as layers[0].wave, is fixed here. Limits can also
    // be broken by a sum: start 20 plus duration 20 makes 40 s, over the 30 s limit, though
    // neither value is above it alone.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "test.json: not valid JSON: line 1, column"},
        {R"({"duration": 1e999, "layers": []})", "test.json: not valid JSON: number overflow"},
        {"[]", "must be an object with \"layers\""},
        {R"({"duration": 1})", "layers: must be a list of at least one layer"},
        {R"({"duration": 1, "layers": []})", "layers: must be a list"},
        {R"({"duration": 1, "layers": [{"frequency": 3}]})", "layers[0].wave: is missing"},
        {R"({"duration": 1, "layers": [{"wave": "sin", "frequency": 3}]})",
         "layers[0].wave: must be one of sine, square"},
        {R"({"duration": 1, "layers": [{"wave": "sine"}]})", "layers[0].frequency: is missing"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 0}]})",
         "layers[0].frequency: must be from 1 to 20000"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": "high"}]})",
         "layers[0].frequency: must be a number"},
        {R"({"duration": 1, "layers": [{"wave": "noise", "frequency": 100}]})",
         "layers[0].frequency: noise has no pitch"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 100, "seed": 2}]})",
         "are for noise layers"},
        {R"({"duration": 1, "layers": [{"wave": "noise", "seed": -2}]})",
         "layers[0].seed: must be a whole number"},
        {R"({"duration": 1, "layers": [{"wave": "saw", "frequency": 100, "duty": 0.2}]})",
         "layers[0].duty: is for square"},
        {R"({"layers": [{"wave": "sine", "frequency": 100}]})",
         "layers[0].duration: is missing, and the recipe has no duration"},
        {R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": 100, "start": 0.6}]})",
         "layers[0].start: is after the end"},
        {R"({"duration": 99, "layers": [{"wave": "sine", "frequency": 100}]})",
         "duration: must be from 0.001 to 30"},
        {R"({"layers": [{"wave": "sine", "frequency": 100, "start": 20, "duration": 20}]})",
         "longer than 30 seconds"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 100, "pan": 0.5}]})",
         "layers[0].pan: needs \"channels\": 2"},
        {R"({"duration": 1, "channels": 3, "layers": [{"wave": "sine", "frequency": 100}]})",
         "channels: must be from 1 to 2"},
        {R"({"duration": 1, "channels": 1.5, "layers": [{"wave": "sine", "frequency": 100}]})",
         "channels: must be 1 or 2"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 100, "envelope": {"atack": 1}}]})",
         "layers[0].envelope.atack: unknown field"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 100, "envelope": {"sustain": 2}}]})",
         "layers[0].envelope.sustain: must be from 0 to 1"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 100, "filter": {"cutoff": 100}}]})",
         "layers[0].filter.type: is missing"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 100, "filter": {"type": "lowpass"}}]})",
         "layers[0].filter.cutoff: is missing"},
        {R"({"duration": 1, "loud": true, "layers": [{"wave": "sine", "frequency": 100}]})",
         "test.json: loud: unknown field"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a message from the case before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(SoundRecipe::Parse(c.text, "test.json", &error)) << c.text;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
    }
}

TEST(SoundRecipe, TheTestSoundsAreAudibleAndInRange) {
    const std::filesystem::path dir = std::filesystem::path(LS_SOURCE_DIR) / "assets/resources/Sound/Test";
    const struct {
        const char* file;
        double seconds;
    } sounds[] = {{"click.json", 0.04}, {"whoosh.json", 0.35}, {"hit.json", 0.3}};
    for (const auto& s : sounds) {
        std::ifstream in(dir / s.file);
        // Stops the test here, since an unreadable file would otherwise show up as a misleading
        // JSON error.
        ASSERT_TRUE(in) << s.file;
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto recipe = SoundRecipe::Parse(text.str(), s.file, &error);
        ASSERT_TRUE(recipe) << error;
        const PcmBuffer p = Synthesize(*recipe, kRate);
        // The margin of 1 ms is 48 frames at this rate.
        EXPECT_NEAR(p.seconds(), s.seconds, 1e-3) << s.file;
        EXPECT_GT(test::Peak(p.samples), 0.2f) << s.file;
        EXPECT_LE(test::Peak(p.samples), 1.0f) << s.file;
        EXPECT_LT(std::abs(p.samples.back()), 0.02f) << s.file;  // ends without a click
    }
}

}  // namespace
}  // namespace engine
