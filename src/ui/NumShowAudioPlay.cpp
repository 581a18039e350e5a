/*
 * Stores the clip it is given, while its play and stop calls do nothing.
 */
#include "ui/NumShowAudioPlay.h"

#include "engine/audio/AudioClip.h"

namespace game {

engine::AudioClip* NumShowAudioPlay::toPlayAudio() const {
    return m_ToPlayAudio.get();
}

void NumShowAudioPlay::SetToPlayAudio(engine::AudioClip* audio) {
    m_ToPlayAudio = audio;
}

}  // namespace game
