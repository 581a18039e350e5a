#pragma once
// The settings panel's listener: each switch and the language choice, forwarded.
namespace game {

class UISettingListener {
public:
    virtual ~UISettingListener() = default;
    virtual void OnMusicToggle(bool isOn) = 0;
    virtual void OnSoundToggle(bool isOn) = 0;
    virtual void OnVibrationToggle(bool isOn) = 0;
    virtual void OnLanguageType(int type) = 0;
    virtual void OnTestMode(bool isOn) = 0;
};

}  // namespace game
