#pragma once
// A sound, loaded by Resources from a .wav file or a .json synthesis recipe (see
// SoundRecipe.h), or made at run time. The samples are kept at the mixer's rate, so
// `frequency` is that rate and `samples / frequency == length` whatever the file had.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/PcmBuffer.h"
#include "engine/resources/Asset.h"

namespace engine {

struct SoundRecipe;

class AudioClip final : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "AudioClip"; }
    const char* TypeName() const override { return "AudioClip"; }

    // Brought to the mixer's rate when it has another; more than two channels are refused by
    // the decoders, so `pcm` has one or two.
    explicit AudioClip(PcmBuffer pcm);
    // Synthesised at the mixer's rate the first time its samples are read.
    explicit AudioClip(SoundRecipe recipe);

    float length() const;  // seconds
    int samples() const;   // frames (one sample per channel each)
    int channels() const { return m_Channels; }
    int frequency() const { return m_SampleRate; }
    // Copies frames from `offsetSamples` on into `out` (interleaved); false when out of range.
    bool GetData(std::span<float> out, int offsetSamples) const;

    const std::shared_ptr<const PcmBuffer>& pcm() const;
    // What a voice plays. Where no device plays it (headless) the mixer only counts the clip's
    // frames, so a recipe not synthesised yet hands out silence of its length instead.
    std::shared_ptr<const PcmBuffer> PcmToPlay(bool heard) const;

    // A clip owned by the engine (freed with Object::Destroy or at shutdown).
    static AudioClip* Create(std::string name, PcmBuffer pcm);

    // What the resource loader does; empty, with the reason in `error`, for a bad file.
    static std::unique_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string* error,
                                              std::string* warning);
    static std::unique_ptr<AudioClip> FromRecipe(std::string_view json, std::string_view sourceName,
                                                 std::string* error);

private:
    mutable std::shared_ptr<const PcmBuffer> m_Pcm;
    std::shared_ptr<const SoundRecipe> m_Recipe;  // until synthesised
    mutable std::shared_ptr<const PcmBuffer> m_Silence;
    int m_Channels = 1;
    int m_SampleRate = 0;
    size_t m_Frames = 0;
};

}  // namespace engine
