#pragma once
// A counter's looping-sound hook that plays nothing: counts are silent unless a screen gives
// its counter a hook of its own.
#include "app/audio/IPlayLoopAudio.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
}

namespace game {

class NumShowAudioPlay : public IPlayLoopAudio {
public:
    engine::AudioClip* toPlayAudio() const override;
    void SetToPlayAudio(engine::AudioClip* audio) override;
    void PlayLoopAudio(engine::AudioClip*) override {}
    void StopLoopAudio(engine::AudioClip*) override {}

private:
    engine::Ref<engine::AudioClip> m_ToPlayAudio;
};

}  // namespace game
