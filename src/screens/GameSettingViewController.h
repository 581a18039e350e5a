#pragma once
// The settings screen's display: above the living HUD; each switch writes through to the
// game settings at once; a new language asks for a restart, stores the language and ends
// the run (on the desktop it starts again in the new language).
#include <string>

#include "screens/SettingPanelData.h"
#include "screens/UISettingListener.h"
#include "ui/ViewController.h"

namespace game {

class GameSetting;
class SettingPanel;

class GameSettingViewController : public ViewController, public UISettingListener {
    LS_COMPONENT(GameSettingViewController, ViewController)

    std::string uiTemplatePath = "Scene/Home/UI/SettingPanel/SettingPanel";

    SettingPanel* panel() const { return m_GameSettingPanel.get(); }
    const SettingPanelData& data() const { return m_SettingPanelData; }

    void OnMusicToggle(bool isOn) override;
    void OnSoundToggle(bool isOn) override;
    void OnVibrationToggle(bool isOn) override;
    void OnLanguageType(int type) override;
    void OnTestMode(bool isOn) override;
    void ShowRestartNotice(LanguageType toSetLangType);
    void GoBackToView();

    void WillLoadView() override;
    void WillHideView() override;
    void OnViewDelete() override;

private:
    static GameSetting* settings();

    SettingPanelData m_SettingPanelData;
    engine::Ref<SettingPanel> m_GameSettingPanel;
};

}  // namespace game
