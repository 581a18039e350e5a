/*
 * Turns the JSON text of a sound recipe into a checked SoundRecipe, then renders such a recipe
 * into float samples. Parse walks the document through a Reader, whose first complaint is thrown
 * as a RecipeError and comes back to the caller as an error string and an empty optional.
 * Synthesize does no checking of its own: it counts on the ranges Parse enforces, such as
 * frequencies above zero. It runs each layer through oscillator or noise, filter, envelope and
 * gain, frame by frame, and adds the result into one shared buffer that is clamped at the end.
 */
#include "engine/audio/SoundRecipe.h"
#include "engine/core/JsonInput.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Seconds. It bounds every time field and also the total length worked out from the layers, and so
// the memory one recipe can ask for.
constexpr float kMaxDuration = 30.0f;
constexpr int kMaxLayers = 32;
constexpr double kPi = 3.14159265358979323846;

// Carries the finished message from Reader::Fail up to the catch in Parse. It does not derive from
// std::exception, so a reader call made outside that try block would let it escape past ordinary
// handlers.
struct RecipeError {
    std::string message;
};

// Field access with error reporting: a missing optional field yields nullopt or a fallback, while
// a present but wrong one throws. It keeps a view of the source name, so that text must outlive
// the reader.
class Reader {
public:
    explicit Reader(std::string_view source) : m_Source(source) {}

    // Being noreturn, it lets callers use a value right after the check, as in "if (!f) Fail(...)"
    // followed by *f.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw RecipeError{path.empty() ? fmt::format("{}: {}", m_Source, what)
                                       : fmt::format("{}: {}: {}", m_Source, path, what)};
    }

    // Refuses misspelt fields, which would otherwise silently leave a default in place. The caller
    // must have checked that `j` is an object, since it.key() throws nlohmann's own exception on
    // an array.
    void Allow(const json& j, const std::string& path, std::initializer_list<const char*> names) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // JSON has no comment syntax, so each object may carry a "comment" field.
            if (it.key() == "comment") continue;
            if (std::none_of(names.begin(), names.end(), [&](const char* n) { return it.key() == n; }))
                Fail(Join(path, it.key()), "unknown field");
        }
    }

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    std::optional<float> Number(const json& j, const std::string& path, const char* key, double lo,
                                double hi) const {
        auto it = j.find(key);
        if (it == j.end()) return std::nullopt;
        if (!it->is_number()) Fail(Join(path, key), "must be a number");
        const double v = it->get<double>();
        // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
        // would be refused too.
        if (!(v >= lo && v <= hi))
            Fail(Join(path, key), fmt::format("must be from {} to {}, not {}", float(lo), float(hi), v));
        return static_cast<float>(v);
    }

    // The fallback stands in just for an absent key. A value of the wrong type matches no option,
    // so it falls through the loop and gets the full list of names, which was collected on the
    // way.
    template <class E>
    E Choice(const json& j, const std::string& path, const char* key, E fallback,
             std::initializer_list<std::pair<const char*, E>> options) const {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        std::string names;
        for (const auto& [name, value] : options) {
            if (it->is_string() && *it == name) return value;
            names += names.empty() ? name : std::string(", ") + name;
        }
        Fail(Join(path, key), fmt::format("must be one of {}", names));
    }

private:
    std::string_view m_Source;
};

// Reads one layer and checks what can be judged without the rest of the recipe. A duration left at
// 0 means "not given"; Parse fills it in afterwards, as it knows the recipe's length.
SoundRecipe::Layer ReadLayer(const Reader& r, const json& j, const std::string& path) {
    using L = SoundRecipe;
    if (!j.is_object()) r.Fail(path, "a layer must be an object");
    r.Allow(j, path,
            {"wave", "frequency", "frequencyEnd", "sweep", "duty", "noise", "seed", "start", "duration",
             "volume", "pan", "envelope", "filter"});
    SoundRecipe::Layer l;
    if (!j.contains("wave")) r.Fail(r.Join(path, "wave"), "is missing");
    l.wave = r.Choice(j, path, "wave", L::Wave::Sine,
                      {{"sine", L::Wave::Sine},
                       {"square", L::Wave::Square},
                       {"saw", L::Wave::Saw},
                       {"triangle", L::Wave::Triangle},
                       {"noise", L::Wave::Noise}});
    const bool noise = l.wave == L::Wave::Noise;
    if (noise) {
        // Fields that would have no effect on the chosen wave are errors rather than ignored, here
        // and for "noise", "seed" and "duty" below.
        for (const char* k : {"frequency", "frequencyEnd", "sweep", "duty"})
            if (j.contains(k)) r.Fail(r.Join(path, k), "noise has no pitch: shape it with a filter");
        l.noise =
            r.Choice(j, path, "noise", L::Noise::White,
                     {{"white", L::Noise::White}, {"pink", L::Noise::Pink}, {"brown", L::Noise::Brown}});
        if (auto s = j.find("seed"); s != j.end()) {
            // Negative and fractional numbers are not unsigned in nlohmann::json, so they stop
            // here. The range is tested on 64 bits because 4294967296 cut to 32 bits would pass as
            // 0.
            if (!s->is_number_unsigned() || s->get<uint64_t>() > 0xFFFFFFFFu)
                r.Fail(r.Join(path, "seed"), "must be a whole number from 0 to 4294967295");
            l.seed = static_cast<uint32_t>(s->get<uint64_t>());
        }
    } else {
        if (j.contains("noise") || j.contains("seed"))
            r.Fail(path, "\"noise\" and \"seed\" are for noise layers");
        auto f = r.Number(j, path, "frequency", 1.0f, 20000.0f);
        if (!f) r.Fail(r.Join(path, "frequency"), "is missing");
        l.frequency = *f;
        // Without an end value the pitch stays constant: Sweep returns early when both ends are
        // equal. cutoffEnd below works the same way.
        l.frequencyEnd = r.Number(j, path, "frequencyEnd", 1.0f, 20000.0f).value_or(l.frequency);
        l.sweep = r.Choice(j, path, "sweep", L::Sweep::Exponential,
                           {{"exponential", L::Sweep::Exponential}, {"linear", L::Sweep::Linear}});
        if (j.contains("duty") && l.wave != L::Wave::Square)
            r.Fail(r.Join(path, "duty"), "is for square waves");
        l.duty = r.Number(j, path, "duty", 0.01f, 0.99f).value_or(0.5f);
    }
    l.start = r.Number(j, path, "start", 0.0f, kMaxDuration).value_or(0.0f);
    l.duration = r.Number(j, path, "duration", 0.001f, kMaxDuration).value_or(0.0f);
    l.volume = r.Number(j, path, "volume", 0.0f, 4.0f).value_or(1.0f);
    l.pan = r.Number(j, path, "pan", -1.0f, 1.0f).value_or(0.0f);

    if (auto e = j.find("envelope"); e != j.end()) {
        const std::string ep = r.Join(path, "envelope");
        if (!e->is_object()) r.Fail(ep, "must be an object");
        r.Allow(*e, ep, {"attack", "decay", "sustain", "release"});
        // Each missing part keeps the default already in the layer, so {"attack": 0.1} still has
        // the short default release.
        l.envelope.attack = r.Number(*e, ep, "attack", 0.0f, kMaxDuration).value_or(l.envelope.attack);
        l.envelope.decay = r.Number(*e, ep, "decay", 0.0f, kMaxDuration).value_or(l.envelope.decay);
        l.envelope.sustain = r.Number(*e, ep, "sustain", 0.0f, 1.0f).value_or(l.envelope.sustain);
        l.envelope.release = r.Number(*e, ep, "release", 0.0f, kMaxDuration).value_or(l.envelope.release);
    }
    if (auto f = j.find("filter"); f != j.end()) {
        const std::string fp = r.Join(path, "filter");
        if (!f->is_object()) r.Fail(fp, "must be an object");
        r.Allow(*f, fp, {"type", "cutoff", "cutoffEnd", "resonance"});
        if (!f->contains("type")) r.Fail(r.Join(fp, "type"), "is missing");
        l.filter = r.Choice(*f, fp, "type", L::Filter::Lowpass,
                            {{"lowpass", L::Filter::Lowpass},
                             {"highpass", L::Filter::Highpass},
                             {"bandpass", L::Filter::Bandpass}});
        auto c = r.Number(*f, fp, "cutoff", 10.0f, 20000.0f);
        if (!c) r.Fail(r.Join(fp, "cutoff"), "is missing");
        l.cutoff = *c;
        l.cutoffEnd = r.Number(*f, fp, "cutoffEnd", 10.0f, 20000.0f).value_or(l.cutoff);
        l.resonance = r.Number(*f, fp, "resonance", 0.1f, 20.0f).value_or(0.707f);
    }
    return l;
}

// Square and saw with their jumps smoothed over one sample (PolyBLEP), so high notes and
// sweeps do not alias into noise.
double PolyBlep(double t, double dt) {
    // `t` is the phase since the jump, in [0, 1), and `dt` the phase step per sample. The result
    // is nonzero just within one step of the jump: it climbs from -1 to 0 after it and from 0
    // towards 1 before it. With dt = 0.02, t = 0.01 gives 0.5 + 0.5 - 0.25 - 1 = -0.25, and t =
    // 0.99 gives 0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Repeatable noise: a xorshift generator plus the filter memory that colours it. The same seed
// gives the same sequence, so a recipe sounds the same each time it is rendered.
struct NoiseSource {
    uint32_t state;
    double b0 = 0, b1 = 0, b2 = 0, brown = 0;
    // Xorshift maps zero to zero for ever, so seed 0 is swapped for a nonzero constant.
    explicit NoiseSource(uint32_t seed) : state(seed == 0 ? 0x9E3779B9u : seed) {}
    double White() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state is never zero, so dividing by 2^31 and subtracting 1 gives values strictly
        // between -1 and 1.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
    double Next(SoundRecipe::Noise kind) {
        const double w = White();
        switch (kind) {
            case SoundRecipe::Noise::White:
                return w;
            case SoundRecipe::Noise::Pink:  // a three-pole approximation of a 1/f slope
                b0 = 0.99765 * b0 + w * 0.0990460;
                b1 = 0.96300 * b1 + w * 0.2965164;
                b2 = 0.57000 * b2 + w * 1.0526913;
                return (b0 + b1 + b2 + w * 0.1848) * 0.25;
            case SoundRecipe::Noise::Brown:
                // A running sum of white noise. The factor 0.998 leaks a little each sample, which
                // keeps the sum from drifting off without bound.
                brown = (brown + w * 0.02) * 0.998;
                return brown * 3.5;
        }
        return w;
    }
};

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps.
struct SvFilter {
    // The memory of the two integrators, carried from sample to sample. Each layer needs a fresh
    // filter, or it would start with the ringing of the one before.
    double ic1 = 0, ic2 = 0;
    double Process(double x, double cutoff, double q, SoundRecipe::Filter type, int sampleRate) {
        // The tangent below runs to infinity at half the sample rate, so the cutoff stops just
        // short. At 22050 Hz a cutoff of 20000 becomes 10804.5.
        const double fc = std::min(cutoff, 0.49 * sampleRate);
        const double g = std::tan(kPi * fc / sampleRate);
        const double k = 1.0 / q;
        // Solves the feedback loop for the current sample directly, instead of feeding back the
        // previous output. `k` is the damping, so a higher `q` rings more.
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + g * a1 * v3;
        const double v2 = ic2 + g * v1;
        // Both integrators are advanced after v1 and v2 are known, since those two are computed
        // from the old state.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
            case SoundRecipe::Filter::Lowpass:
                return v2;
            case SoundRecipe::Filter::Highpass:
                return x - k * v1 - v2;
            case SoundRecipe::Filter::Bandpass:
                return v1;
            case SoundRecipe::Filter::None:
                break;
        }
        return x;
    }
};

// The value at fraction `u` (0..1) of the way. The exponential form covers equal musical intervals
// in equal times and needs both ends above zero. From 880 to 110, u = 0.5 gives 880 * 0.125^0.5,
// about 311, where the linear form gives 495.
double Sweep(double from, double to, double u, SoundRecipe::Sweep kind) {
    if (from == to) return from;
    return kind == SoundRecipe::Sweep::Linear ? from + (to - from) * u : from * std::pow(to / from, u);
}

// Gain at `t` seconds into a layer. If the three timed parts do not fit, they shrink by one
// factor: 0.1 + 0.2 + 0.1 in a layer of 0.2 seconds become 0.05, 0.1 and 0.05, with no hold left.
double EnvelopeAt(const SoundRecipe::Envelope& e, double t, double duration) {
    double a = e.attack, d = e.decay, r = e.release;
    const double total = a + d + r;
    if (total > duration && total > 0) {
        const double s = duration / total;
        a *= s;
        d *= s;
        r *= s;
    }
    // A zero attack or decay makes its test false, so neither division can be by zero.
    if (t < a) return t / a;
    if (t < a + d) return 1.0 - (1.0 - e.sustain) * (t - a) / d;
    if (t < duration - r) return e.sustain;
    return r > 0 ? e.sustain * std::max(0.0, (duration - t) / r) : 0.0;
}

}  // namespace

// Returns nullopt on the first problem found and describes it in `error`, which may be null.
std::optional<SoundRecipe> SoundRecipe::Parse(std::string_view text, std::string_view sourceName,
                                              std::string* error) {
    json root;
    if (JsonError e; !ParseJsonText(text, root, &e)) {
        if (error) *error = fmt::format("{}: not valid JSON: {}", sourceName, e.Describe());
        return std::nullopt;
    }
    const Reader r(sourceName);
    try {
        // The empty path stands for the root, and Fail then leaves the path out of the message.
        if (!root.is_object()) r.Fail("", "a sound recipe must be an object with \"layers\"");
        r.Allow(root, "", {"duration", "volume", "channels", "layers"});
        SoundRecipe recipe;
        recipe.duration = r.Number(root, "", "duration", 0.001f, kMaxDuration).value_or(0.0f);
        recipe.volume = r.Number(root, "", "volume", 0.0f, 4.0f).value_or(1.0f);
        const auto channels = r.Number(root, "", "channels", 1, 2).value_or(1);
        // The range check alone would let 1.5 through.
        if (channels != 1.0f && channels != 2.0f) r.Fail("channels", "must be 1 or 2");
        recipe.channels = static_cast<int>(channels);
        auto layers = root.find("layers");
        if (layers == root.end() || !layers->is_array() || layers->empty())
            r.Fail("layers", "must be a list of at least one layer");
        if (layers->size() > kMaxLayers) r.Fail("layers", fmt::format("at most {} layers", kMaxLayers));
        for (size_t i = 0; i < layers->size(); ++i) {
            const std::string path = fmt::format("layers[{}]", i);
            Layer l = ReadLayer(r, (*layers)[i], path);
            // A layer without a duration runs to the end of the sound: start 0.1 in a recipe of
            // 0.3 seconds gives 0.2. The check on `start` keeps that difference above zero.
            if (l.duration <= 0) {
                if (recipe.duration <= 0)
                    r.Fail(r.Join(path, "duration"), "is missing, and the recipe has no duration");
                if (l.start >= recipe.duration)
                    r.Fail(r.Join(path, "start"), "is after the end of the sound");
                l.duration = recipe.duration - l.start;
            }
            if (l.pan != 0 && recipe.channels == 1) r.Fail(r.Join(path, "pan"), "needs \"channels\": 2");
            recipe.layers.push_back(l);
        }
        // Reached without a recipe duration just when each layer brought its own, so the latest
        // layer end is the length. The limit is tested again because a start of 20 and a duration
        // of 15 are each in range but end at 35.
        if (recipe.duration <= 0) {
            for (const Layer& l : recipe.layers)
                recipe.duration = std::max(recipe.duration, l.start + l.duration);
            if (recipe.duration > kMaxDuration)
                r.Fail("", fmt::format("longer than {} seconds", kMaxDuration));
        }
        return recipe;
    } catch (const RecipeError& e) {
        if (error) *error = e.message;
        return std::nullopt;
    }
}

// Synthesize sizes its buffer with this same function, so the two lengths agree: 0.3 seconds at
// 48000 Hz is 14400 frames.
size_t SynthesizedFrames(const SoundRecipe& recipe, int sampleRate) {
    return static_cast<size_t>(std::llround(recipe.duration * sampleRate));
}

PcmBuffer Synthesize(const SoundRecipe& recipe, int sampleRate) {
    PcmBuffer out;
    out.channels = recipe.channels;
    out.sampleRate = sampleRate;
    const size_t frames = SynthesizedFrames(recipe, sampleRate);
    const size_t ch = static_cast<size_t>(recipe.channels);
    out.samples.assign(frames * ch, 0.0f);

    for (const SoundRecipe::Layer& l : recipe.layers) {
        const size_t first = static_cast<size_t>(std::llround(l.start * sampleRate));
        // Cuts a layer at the end of the clip. With 14400 frames, a layer starting at 12000 and
        // 4800 long renders 2400. The comparison comes before the subtraction because an unsigned
        // difference would wrap for a late start.
        const size_t count = std::min(static_cast<size_t>(std::llround(l.duration * sampleRate)),
                                      frames > first ? frames - first : 0);
        NoiseSource noise(l.seed);
        SvFilter filter;
        double phase = 0.0;
        // Panning turns down the far side and leaves the near one at full gain: pan 0.5 gives left
        // 0.5 and right 1, pan 0 gives 1 and 1. Mono uses gainL alone, without pan.
        const double gainL = l.volume * recipe.volume * (ch == 2 ? std::min(1.0, 1.0 - l.pan) : 1.0);
        const double gainR = l.volume * recipe.volume * std::min(1.0, 1.0 + l.pan);
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            // Sweeps are measured over the rendered frames, so they reach their end value on the
            // last one. The envelope instead follows `t` and the layer's full duration.
            const double u = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
            double s = 0.0;
            if (l.wave == SoundRecipe::Wave::Noise) {
                s = noise.Next(l.noise);
            } else {
                // Cycles per sample. Adding it to a running phase lets the pitch change without a
                // jump in the waveform.
                const double dt = Sweep(l.frequency, l.frequencyEnd, u, l.sweep) / sampleRate;
                switch (l.wave) {
                    case SoundRecipe::Wave::Sine:
                        s = std::sin(2 * kPi * phase);
                        break;
                    case SoundRecipe::Wave::Saw:
                        // The saw drops at the wrap, so the correction is subtracted; the square's
                        // rise at phase 0 has it added.
                        s = 2 * phase - 1 - PolyBlep(phase, dt);
                        break;
                    case SoundRecipe::Wave::Square: {
                        s = phase < l.duty ? 1.0 : -1.0;
                        s += PolyBlep(phase, dt);
                        // The falling edge sits at `duty`, so the phase is shifted to put that
                        // edge at 0: with duty 0.25, phase 0.25 becomes 1.0, which fmod wraps to
                        // 0.
                        s -= PolyBlep(std::fmod(phase + 1.0 - l.duty, 1.0), dt);
                        break;
                    }
                    case SoundRecipe::Wave::Triangle:
                        // Runs from -1 at phase 0 to 1 at 0.5 and back. It has corners but no
                        // jumps, so it goes without PolyBlep.
                        s = 1.0 - 4.0 * std::abs(phase - 0.5);
                        break;
                    case SoundRecipe::Wave::Noise:
                        break;
                }
                phase += dt;
                // Keeps the phase in [0, 1), which PolyBlep and the duty comparison rely on.
                phase -= std::floor(phase);
            }
            // Filtering comes before the envelope, so the fade also covers the filter's ringing.
            // The cutoff sweeps exponentially whatever `l.sweep` says; that field is for the
            // pitch.
            if (l.filter != SoundRecipe::Filter::None)
                s = filter.Process(s, Sweep(l.cutoff, l.cutoffEnd, u, SoundRecipe::Sweep::Exponential),
                                   l.resonance, l.filter, sampleRate);
            s *= EnvelopeAt(l.envelope, t, l.duration);
            float* o = &out.samples[(first + i) * ch];
            o[0] += static_cast<float>(s * gainL);
            if (ch == 2) o[1] += static_cast<float>(s * gainR);
        }
    }
    // Clamped once after the layers are summed, so that peaks which cancel between layers are not
    // cut early. Two layers at 0.8 in step would sum to 1.6 and end at 1.
    for (float& s : out.samples) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

}  // namespace engine
