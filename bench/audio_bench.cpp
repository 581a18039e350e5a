// Mixer cost per device callback, and the cost of loading clips (WAV decode + resample,
// recipe synthesis).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/Mixer.h"
#include "engine/audio/PcmBuffer.h"
#include "engine/audio/Resampler.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/WavDecoder.h"

namespace {

using namespace engine;

PcmBuffer Tone(int rate, int channels, double seconds) {
    PcmBuffer p;
    p.sampleRate = rate;
    p.channels = channels;
    const size_t n = size_t(rate * seconds);
    for (size_t i = 0; i < n * size_t(channels); ++i) p.samples.push_back(float(std::sin(double(i) * 0.01)));
    return p;
}

// One 512-frame device block with N voices at assorted pitches, half of them stereo.
void BM_MixBlock(benchmark::State& state) {
    const PcmBuffer mono = Tone(kMixerSampleRate, 1, 10), stereo = Tone(kMixerSampleRate, 2, 10);
    Mixer mixer;
    for (int i = 0; i < state.range(0); ++i) {
        MixerCommand c;
        c.type = MixerCommand::Type::Start;
        c.slot = uint16_t(i);
        c.generation = 1;
        c.clip = i % 2 ? &stereo : &mono;
        c.params = {.volume = 0.5f, .pitch = 0.8f + 0.01f * float(i), .pan = 0.3f, .loop = true};
        mixer.Apply(c);
    }
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixBlock)->Arg(8)->Arg(32)->Arg(64);

// Loading a one-second 44.1 kHz stereo WAV as the mixer needs it.
void BM_LoadWav44kStereoOneSecond(benchmark::State& state) {
    const std::vector<uint8_t> file = EncodeWav16(Tone(44100, 2, 1.0));
    for (auto _ : state) {
        WavDecodeResult r = DecodeWav(file);
        PcmBuffer p = Resample(*r.pcm, kMixerSampleRate);
        benchmark::DoNotOptimize(p.samples.data());
    }
}
BENCHMARK(BM_LoadWav44kStereoOneSecond)->Unit(benchmark::kMillisecond);

void BM_SynthesizeHitRecipe(benchmark::State& state) {
    // The build passes absolute source paths, so the assets sit next to this folder.
    std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() /
                     "assets/resources/Sound/Test/hit.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto recipe = SoundRecipe::Parse(text.str(), "hit.json", &error);
    if (!recipe) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        PcmBuffer p = Synthesize(*recipe, kMixerSampleRate);
        benchmark::DoNotOptimize(p.samples.data());
    }
}
BENCHMARK(BM_SynthesizeHitRecipe)->Unit(benchmark::kMillisecond);

}  // namespace
