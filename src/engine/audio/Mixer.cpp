/*
 * Mixes the voices into interleaved stereo, or only moves their playheads when no device asks for
 * sound. Apply changes voice state from commands; Render and Advance then carry it on, and Status
 * reports it by slot. A voice goes from Playing to Free when it runs out, or through Stopping when
 * told to stop, which leaves Render one block to fade it. Gain changes ramp from the last block's
 * gains to the new target.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/PcmBuffer.h"

namespace engine {
namespace {

// About 5 ms at 48 kHz: long enough to hide a click, short enough to feel immediate.
constexpr int kRampFrames = 256;

}  // namespace

void Mixer::Apply(const MixerCommand& c) {
    if (c.type == MixerCommand::Type::Listener) {
        m_ListenerVolume = c.listenerVolume;
        m_ListenerPaused = c.listenerPaused;
        return;
    }
    if (c.type == MixerCommand::Type::TimeScale) {
        m_TimeScale = std::max(0.0f, c.timeScale);
        return;
    }
    if (c.slot >= kMaxVoices) return;
    Voice& v = m_Voices[c.slot];
    if (c.type == MixerCommand::Type::Start) {
        // Start takes the slot over whatever its state or generation. The reset comes before the
        // clip check, so a Start without a clip still ends the old voice.
        v = Voice{};
        if (!c.clip) return;
        v.state = State::Playing;
        v.generation = c.generation;
        v.clip = c.clip;
        v.params = c.params;
        v.position = std::clamp(c.position, 0.0, static_cast<double>(c.clip->frames()));
        v.paused = c.startPaused;
        // Gains begin at their target instead of ramping from 0, so the attack is kept. A voice
        // started paused gets 0 and ramps up once resumed.
        TargetGains(v, v.gainL, v.gainR);
        return;
    }
    // Late commands for a replaced or already stopping voice are dropped here.
    if (v.state != State::Playing || v.generation != c.generation) return;
    switch (c.type) {
        case MixerCommand::Type::Update:
            v.params = c.params;
            break;
        case MixerCommand::Type::Stop:
            v.state = State::Stopping;
            break;
        case MixerCommand::Type::Pause:
            v.paused = true;
            break;
        case MixerCommand::Type::Resume:
            v.paused = false;
            break;
        case MixerCommand::Type::Seek:
            v.position = std::clamp(c.position, 0.0, static_cast<double>(v.clip->frames()));
            break;
        default:
            break;
    }
}

bool Mixer::Heard(const Voice& v) const {
    return !v.paused && (!m_ListenerPaused || v.params.ignoreListenerPause);
}

// Clip frames per output frame: a 44100 Hz clip on a 48000 Hz mixer at pitch 1 gives 0.91875.
double Mixer::Rate(const Voice& v) const {
    const double speed = std::clamp(static_cast<double>(v.params.pitch), 0.0, 3.0) *
                         (v.params.followTimeScale ? static_cast<double>(m_TimeScale) : 1.0);
    return static_cast<double>(v.clip->sampleRate) / m_SampleRate * speed;
}

void Mixer::TargetGains(const Voice& v, float& l, float& r) const {
    if (v.state != State::Playing || v.params.mute || !Heard(v)) {
        l = r = 0.0f;
        return;
    }
    const float g = std::max(0.0f, v.params.volume) * m_ListenerVolume;
    const float pan = std::clamp(v.params.pan, -1.0f, 1.0f);
    // Pan only lowers the far side: 0.5 halves the left and leaves the right full, 0 leaves both
    // full.
    l = g * std::min(1.0f, 1.0f - pan);
    r = g * std::min(1.0f, 1.0f + pan);
}

bool Mixer::Step(Voice& v, double step, double frames) {
    v.position += step;
    if (v.position < frames) return true;
    // An empty clip ends even when looping, as fmod by 0 gives NaN.
    if (!v.params.loop || frames <= 0) {
        v.position = frames;
        return false;
    }
    v.position = std::fmod(v.position, frames);
    return true;
}

namespace {

// Mixes frames [from, to) of one voice into `out`, linearly interpolating between frames.
// The playhead runs in 32.32 fixed point inside the block (an integer add per frame instead of
// a floating-point one and a conversion). Answers false when a non-looping voice runs off its end.
template <bool Stereo, bool Ramping>
bool MixRun(const float* s, size_t n, bool loop, double rate, double& pos, float* out, int from, int to,
            float& gl, float& gr, float dl, float dr) {
    constexpr double kOne = 4294967296.0;
    constexpr float kFrac = 1.0f / 4294967296.0f;
    const uint64_t end = static_cast<uint64_t>(n) << 32;
    // Rate 0.5 becomes 2^31. At position 1.5 the upper 32 bits give i0 = 1 and the lower ones frac
    // = 0.5, midway between frames 1 and 2.
    const uint64_t step = static_cast<uint64_t>(rate * kOne);
    uint64_t fp = static_cast<uint64_t>(pos * kOne);
    bool going = true;
    for (int i = from; i < to; ++i) {
        if constexpr (Ramping) {
            gl += dl;
            gr += dr;
        }
        const size_t i0 = static_cast<size_t>(fp >> 32);
        // At the last frame a loop blends towards frame 0, while a one-shot holds its last value.
        const size_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : i0);
        const float frac = static_cast<float>(static_cast<uint32_t>(fp)) * kFrac;
        if constexpr (Stereo) {
            out[i * 2] += (s[i0 * 2] + (s[i1 * 2] - s[i0 * 2]) * frac) * gl;
            out[i * 2 + 1] += (s[i0 * 2 + 1] + (s[i1 * 2 + 1] - s[i0 * 2 + 1]) * frac) * gr;
        } else {
            const float m = s[i0] + (s[i1] - s[i0]) * frac;
            out[i * 2] += m * gl;
            out[i * 2 + 1] += m * gr;
        }
        fp += step;
        // Subtracting repeatedly matters when one step exceeds the clip: a 2-frame loop at rate 3
        // goes from 1 to 4, then back twice to 0.
        if (fp >= end) {
            if (!loop) {
                fp = end;
                going = false;
                break;
            }
            while (fp >= end) fp -= end;
        }
    }
    pos = static_cast<double>(fp) / kOne;
    return going;
}

// Ramps over the first `ramp` frames, then runs the rest at the target without per-frame gain
// adds. When ramp equals frames, the second run is empty and answers true.
template <bool Stereo>
bool MixVoice(const float* s, size_t n, bool loop, double rate, double& pos, float* out, int frames, int ramp,
              float gl, float gr, float tl, float tr) {
    const float dl = (tl - gl) / static_cast<float>(ramp);
    const float dr = (tr - gr) / static_cast<float>(ramp);
    if (!MixRun<Stereo, true>(s, n, loop, rate, pos, out, 0, ramp, gl, gr, dl, dr)) return false;
    return MixRun<Stereo, false>(s, n, loop, rate, pos, out, ramp, frames, tl, tr, 0.0f, 0.0f);
}

}  // namespace

void Mixer::RenderVoice(Voice& v, float* out, int frames) {
    float tl, tr;
    TargetGains(v, tl, tr);
    const size_t n = v.clip->frames();
    const double total = static_cast<double>(n);
    // Current and target gains must both be 0: a voice just muted or paused still needs one mixed
    // block to ramp down, and its playhead moves during that block.
    const bool silentAlready = v.gainL == 0.0f && v.gainR == 0.0f && tl == 0.0f && tr == 0.0f;
    // A stand-in without samples (nobody hears it) only moves on, like a muted voice.
    const bool standIn = n > 0 && v.clip->samples.empty();
    if (silentAlready || standIn) {
        // Held by a pause, or muted: a muted voice still moves on, a paused one does not.
        if (v.state == State::Stopping) {
            v.state = State::Free;
        } else if (Heard(v)) {
            if (!Step(v, Rate(v) * frames, total)) v.state = State::Free;
        }
        return;
    }
    const double rate = Rate(v);
    bool going = n > 0;
    // At rate 0 the playhead stays put and a playing voice remains alive.
    if (going && rate > 0.0) {
        const int ramp = std::min(frames, kRampFrames);
        const float* s = v.clip->samples.data();
        going = v.clip->channels == 2 ? MixVoice<true>(s, n, v.params.loop, rate, v.position, out, frames,
                                                       ramp, v.gainL, v.gainR, tl, tr)
                                      : MixVoice<false>(s, n, v.params.loop, rate, v.position, out, frames,
                                                        ramp, v.gainL, v.gainR, tl, tr);
    }
    v.gainL = tl;
    v.gainR = tr;
    // The ramp is no longer than the block, so a stopping voice has faded out by now and can go.
    if (!going || v.state == State::Stopping) v.state = State::Free;
}

void Mixer::Render(float* stereo, int frames) {
    // Voices add into the buffer, so it must start at 0. Only the finished sum is clamped: 0.8 and
    // 0.7 give 1, not 1.5.
    std::memset(stereo, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    for (Voice& v : m_Voices)
        if (v.state != State::Free) RenderVoice(v, stereo, frames);
    for (int i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

void Mixer::Advance(double unscaledSeconds, double scaledSeconds) {
    for (Voice& v : m_Voices) {
        // Nothing is mixed on this path, so a stopping voice needs no fade.
        if (v.state == State::Stopping) v.state = State::Free;
        if (v.state != State::Playing) continue;
        TargetGains(v, v.gainL, v.gainR);
        if (!Heard(v)) continue;
        // The time scale is already in scaledSeconds, so m_TimeScale is not applied again. Half a
        // second at 48000 Hz and pitch 2 is 48000 frames.
        const double seconds = v.params.followTimeScale ? scaledSeconds : unscaledSeconds;
        const double speed = std::clamp(static_cast<double>(v.params.pitch), 0.0, 3.0);
        const double step = seconds * v.clip->sampleRate * speed;
        if (!Step(v, step, static_cast<double>(v.clip->frames()))) v.state = State::Free;
    }
}

VoiceStatus Mixer::Status(int slot) const {
    if (slot < 0 || slot >= kMaxVoices) return {};
    const Voice& v = m_Voices[static_cast<size_t>(slot)];
    // A stopping voice reports not alive even before its fade is mixed; a paused one still reports
    // alive.
    return {v.generation, v.state == State::Playing, v.position};
}

int Mixer::aliveVoices() const {
    return static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(),
                                          [](const Voice& v) { return v.state == State::Playing; }));
}

}  // namespace engine
