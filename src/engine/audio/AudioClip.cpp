#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/audio/MixerTypes.h"
#include "engine/audio/Resampler.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Engine.h"

namespace engine {

AudioClip::AudioClip(PcmBuffer pcm)
    : m_Pcm(std::make_shared<const PcmBuffer>(
          pcm.sampleRate == kMixerSampleRate ? std::move(pcm) : Resample(pcm, kMixerSampleRate))) {}

float AudioClip::length() const {
    return static_cast<float>(m_Pcm->seconds());
}

int AudioClip::samples() const {
    return static_cast<int>(m_Pcm->frames());
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples > samples()) return false;
    const size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels());
    const size_t n = std::min(out.size(), m_Pcm->samples.size() - from);
    std::copy_n(m_Pcm->samples.begin() + static_cast<std::ptrdiff_t>(from), n, out.begin());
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
    return std::make_unique<AudioClip>(Synthesize(*recipe, kMixerSampleRate));
}

}  // namespace engine
