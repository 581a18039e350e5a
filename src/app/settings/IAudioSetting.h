#pragma once
// Told when the player switches music or sound effects on or off (the audio service).

namespace game {

class IAudioSetting {
public:
    virtual ~IAudioSetting() = default;
    virtual void SetMusic(bool musicOn) = 0;
    virtual void SetSound(bool soundOn) = 0;
};

}  // namespace game
