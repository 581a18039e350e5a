/*
 * Keeps three on/off switches in memory and mirrors them to the preferences store. A setter that
 * sees a real change updates its member first, then tells the audio listeners, then saves all
 * three keys together; setting the current value again does nothing. Vibration has no listeners to
 * tell.
 */
#include "app/settings/GameSetting.h"

#include <algorithm>

#include "engine/core/Prefs.h"

namespace game {

using engine::Prefs;

void GameSetting::Load() {
    // Only a stored 1 reads as on. An absent key falls back to 1, while another number, such as 2,
    // reads as off and is written back as 0 by Save.
    m_SoundEffect = Prefs::GetInt(SoundEffectKey, 1) == 1;
    m_BgMusic = Prefs::GetInt(BgMusicKey, 1) == 1;
    m_Vibration = Prefs::GetInt(VibrationKey, 1) == 1;
    Save();
    m_TestingMode = true;
}

void GameSetting::AddAudioSettingListener(IAudioSetting* listener) {
    if (!listener) return;
    m_AudioSettings.push_back(listener);
    listener->SetMusic(m_BgMusic);
    listener->SetSound(m_SoundEffect);
}

void GameSetting::RemoveAudioSettingListener(IAudioSetting* listener) {
    std::erase(m_AudioSettings, listener);
}

void GameSetting::SetSoundEffect(bool on) {
    if (on == m_SoundEffect) return;
    m_SoundEffect = on;
    // A copy: a listener may leave while it is told.
    for (IAudioSetting* l : std::vector<IAudioSetting*>(m_AudioSettings)) l->SetSound(on);
    Save();
}

void GameSetting::SetBgMusic(bool on) {
    if (on == m_BgMusic) return;
    m_BgMusic = on;
    for (IAudioSetting* l : std::vector<IAudioSetting*>(m_AudioSettings)) l->SetMusic(on);
    Save();
}

void GameSetting::SetVibration(bool on) {
    if (on == m_Vibration) return;
    m_Vibration = on;
    Save();
}

void GameSetting::Save() const {
    Prefs::SetInt(SoundEffectKey, m_SoundEffect ? 1 : 0);
    Prefs::SetInt(BgMusicKey, m_BgMusic ? 1 : 0);
    Prefs::SetInt(VibrationKey, m_Vibration ? 1 : 0);
    Prefs::Save();
}

}  // namespace game
