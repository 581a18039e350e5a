#pragma once
// Sounds synthesised from small JSON recipes: layers of oscillators or noise, each with an
// envelope, an optional pitch sweep and an optional sweeping filter, summed into one clip.
//
//   {
//     "duration": 0.3,          seconds; optional when every layer has its own
//     "volume": 0.9,            master gain (1)
//     "channels": 1,            1 or 2 (layers can then be panned)
//     "layers": [{
//       "wave": "sine",         sine, square, saw, triangle, noise
//       "frequency": 880, "frequencyEnd": 110, "sweep": "exponential",   or "linear"; not for noise
//       "duty": 0.5,            square only
//       "noise": "white",       white, pink, brown; noise only; "seed": 7 picks another noise
//       "start": 0, "duration": 0.2, "volume": 0.5, "pan": 0,
//       "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.4, "release": 0.1},
//       "filter": {"type": "lowpass", "cutoff": 4000, "cutoffEnd": 300, "resonance": 0.7}
//     }]
//   }
// The envelope rises over `attack`, falls to `sustain` over `decay`, holds, and falls to zero
// over the last `release` seconds of the layer (the three shrink together when the layer is too
// short for them). Every layer thus starts and ends at zero, without a click.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/PcmBuffer.h"

namespace engine {

struct SoundRecipe {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    enum class Noise { White, Pink, Brown };
    enum class Sweep { Exponential, Linear };
    enum class Filter { None, Lowpass, Highpass, Bandpass };

    struct Envelope {
        float attack = 0.002f, decay = 0.0f, sustain = 1.0f, release = 0.01f;
    };
    struct Layer {
        Wave wave = Wave::Sine;
        float frequency = 440.0f, frequencyEnd = 440.0f;
        Sweep sweep = Sweep::Exponential;
        float duty = 0.5f;
        Noise noise = Noise::White;
        uint32_t seed = 1;
        float start = 0.0f, duration = 0.0f, volume = 1.0f, pan = 0.0f;
        Envelope envelope;
        Filter filter = Filter::None;
        float cutoff = 1000.0f, cutoffEnd = 1000.0f, resonance = 0.707f;
    };

    float duration = 0.0f;
    float volume = 1.0f;
    int channels = 1;
    std::vector<Layer> layers;

    // Errors name the source and the field: "hit.json: layers[1].envelope.attack: must be ...".
    static std::optional<SoundRecipe> Parse(std::string_view text, std::string_view sourceName,
                                            std::string* error);
};

PcmBuffer Synthesize(const SoundRecipe& recipe, int sampleRate);
// The frames Synthesize makes, without making them.
size_t SynthesizedFrames(const SoundRecipe& recipe, int sampleRate);

}  // namespace engine
