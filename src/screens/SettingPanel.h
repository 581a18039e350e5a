#pragma once
// The settings panel: music, sound effects and vibration switches, the language choice and
// the testing-mode switch; every change goes to the display.
#include <vector>

#include "screens/SettingPanelData.h"
#include "ui/PanelCommon.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace game {

class SettingPanelToggle;
class UISettingListener;

class SettingPanel : public PanelCommon {
    LS_COMPONENT(SettingPanel, PanelCommon)

    static inline std::string settingNotice;
    static constexpr const char* settingNoticeUrl = "";
    static constexpr const char* ShareGuideKey = "ShareGuide";

    engine::Ref<engine::Text> gameIdText;
    engine::Ref<engine::Text> settingNoticeText;
    engine::Ref<SettingPanelToggle> musicPanelToggle;
    engine::Ref<SettingPanelToggle> soundPanelToggle;
    engine::Ref<SettingPanelToggle> vibrationToggle;
    engine::Ref<engine::Toggle> testingModeToggle;
    // The language choice: one toggle per language in the order CN, EN, TC (their ids).
    std::vector<engine::Ref<engine::Toggle>> languageToggles;
    engine::Ref<engine::GameObject> shareRewardGo;
    engine::Ref<engine::Text> shareRewardText;
    engine::Ref<engine::GameObject> bingingBtn;
    engine::Ref<engine::GameObject> reviewBtn;
    engine::Ref<engine::GameObject> closeBtn;

    static bool s_ShowedShareGuide();
    static void SetShowedShareGuide(bool showed);

    void Init(const SettingPanelData& panelData);
    const SettingPanelData& data() const { return m_SettingPanelData; }

    void OnMusicToggle(bool isOn);
    void OnSoundToggle(bool isOn);
    void OnVibrationToggle(bool isOn);
    void OnTestingModeToggle(bool isOn);
    void OnLanguageSelect(int type);
    void GoBackToView() override;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

private:
    UISettingListener* listener();

    SettingPanelData m_SettingPanelData;
    // Set while Init moves the switches, which must not count as the player's changes.
    bool m_Initialising = false;
};

}  // namespace game
