/*
 * Keeps a sound's samples at the mixer's rate, either converted at construction or synthesised
 * from a recipe on first need. Both constructors settle channels, rate and frame count at once, so
 * length and samples answer without synthesising anything.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/audio/MixerTypes.h"
#include "engine/audio/Resampler.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Engine.h"

namespace engine {

// The other members read from m_Pcm, which works because the class declares it before them. A
// buffer already at the mixer's rate is moved in without resampling.
AudioClip::AudioClip(PcmBuffer pcm)
    : m_Pcm(std::make_shared<const PcmBuffer>(
          pcm.sampleRate == kMixerSampleRate ? std::move(pcm) : Resample(pcm, kMixerSampleRate))),
      m_Channels(m_Pcm->channels),
      m_SampleRate(m_Pcm->sampleRate),
      m_Frames(m_Pcm->frames()) {}

AudioClip::AudioClip(SoundRecipe recipe)
    : m_Channels(recipe.channels),
      m_SampleRate(kMixerSampleRate),
      m_Frames(SynthesizedFrames(recipe, kMixerSampleRate)) {
    // Moved only now, after the initialisers above have read the channels and frame count from
    // recipe.
    m_Recipe = std::make_shared<const SoundRecipe>(std::move(recipe));
}

const std::shared_ptr<const PcmBuffer>& AudioClip::pcm() const {
    if (!m_Pcm) {
        m_Pcm = std::make_shared<const PcmBuffer>(Synthesize(*m_Recipe, m_SampleRate));
        // With real samples present PcmToPlay no longer returns silence; holders of the old shared
        // pointer keep theirs alive.
        m_Silence.reset();
    }
    return m_Pcm;
}

std::shared_ptr<const PcmBuffer> AudioClip::PcmToPlay(bool heard) const {
    if (heard || m_Pcm) return pcm();
    if (!m_Silence) {
        PcmBuffer silence;
        silence.channels = m_Channels;
        silence.sampleRate = m_SampleRate;
        // Only a frame count is set and no samples are stored.
        silence.silentFrames = m_Frames;
        m_Silence = std::make_shared<const PcmBuffer>(std::move(silence));
    }
    return m_Silence;
}

float AudioClip::length() const {
    // Divides in double before narrowing: 24000 frames at 48000 give 0.5.
    return m_SampleRate > 0 ? static_cast<float>(static_cast<double>(m_Frames) / m_SampleRate) : 0.0f;
}

int AudioClip::samples() const {
    return static_cast<int>(m_Frames);
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples > samples()) return false;
    const PcmBuffer& pcm = *this->pcm();
    // The offset counts frames while the buffer is interleaved: offset 100 in stereo starts at
    // element 200. Whatever part of out lies past the end is zeroed.
    const size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels());
    const size_t n = std::min(out.size(), pcm.samples.size() - from);
    std::copy_n(pcm.samples.begin() + static_cast<std::ptrdiff_t>(from), n, out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
    return true;
}

AudioClip* AudioClip::Create(std::string name, PcmBuffer pcm) {
    AudioClip* clip = Engine::Get().CreateAsset<AudioClip>(std::move(pcm));
    clip->SetName(std::move(name));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string* error,
                                              std::string* warning) {
    WavDecodeResult r = DecodeWav(bytes);
    if (!r.pcm) {
        // Both message pointers may be null. error is written only on failure, warning only on
        // success.
        if (error) *error = r.error;
        return nullptr;
    }
    if (warning) *warning = r.warning;
    return std::make_unique<AudioClip>(std::move(*r.pcm));
}

std::unique_ptr<AudioClip> AudioClip::FromRecipe(std::string_view json, std::string_view sourceName,
                                                 std::string* error) {
    auto recipe = SoundRecipe::Parse(json, sourceName, error);
    if (!recipe) return nullptr;
    return std::make_unique<AudioClip>(std::move(*recipe));
}

}  // namespace engine
