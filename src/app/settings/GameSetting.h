#pragma once
// The player's three switches (sound effects, background music, vibration), kept in the
// preferences store as 1 or 0. Audio listeners hear about a switch only when it changes.
#include <vector>

#include "app/settings/IAudioSetting.h"

namespace game {

class GameSetting {
public:
    static constexpr const char* SoundEffectKey = "_GameSetting_SoundEffect_";
    static constexpr const char* BgMusicKey = "_GameSetting_BGM_";
    static constexpr const char* VibrationKey = "_GameSetting_Vibration_";

    // Reads the three keys (absent = on) and writes them back, so a first start leaves all
    // three in the store.
    void Load();

    // A null listener is ignored. A new listener is told the music and then the sound switch
    // at once. Listeners must be removed before they go away.
    void AddAudioSettingListener(IAudioSetting* listener);
    void RemoveAudioSettingListener(IAudioSetting* listener);

    bool soundEffect() const { return m_SoundEffect; }
    void SetSoundEffect(bool on);
    bool bgMusic() const { return m_BgMusic; }
    void SetBgMusic(bool on);
    bool vibration() const { return m_Vibration; }
    void SetVibration(bool on);
    // Always on in this game.
    bool testingMode() const { return true; }
    void SetTestingMode(bool on) { m_TestingMode = on; }

    const std::vector<IAudioSetting*>& audioSettings() const { return m_AudioSettings; }

private:
    void Save() const;

    std::vector<IAudioSetting*> m_AudioSettings;
    bool m_SoundEffect = true;
    bool m_BgMusic = true;
    bool m_Vibration = true;
    bool m_TestingMode = true;
};

}  // namespace game
