/*
 * Keeps m_SettingPanelData as the screen's own copy of the settings. WillLoadView() builds the
 * panel if needed, fills the copy and initialises the panel from it; the switch handlers then
 * update the copy first and the stored setting second. The language works differently: a choice
 * leaves the copy alone until the player confirms a restart, so a cancelled choice can be undone
 * from the copy.
 */
#include "screens/GameSettingViewController.h"
#include "screens/PanelLoad.h"

#include "app/audio/AudioController.h"
#include "app/root/Game.h"
#include "app/settings/GameSetting.h"
#include "base/GameDebug.h"
#include "battle/BattleSceneController.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "screens/MBattleUIViewController.h"
#include "screens/SettingPanel.h"
#include "ui/NoticePanel.h"
#include "ui/NoticePanelData.h"
#include "ui/UITemplate.h"
#include "ui/ViewControllerNav.h"

namespace game {

GameSetting* GameSettingViewController::settings() {
    Game* root = Game::Instance();
    return root ? root->gameSetting() : nullptr;
}

void GameSettingViewController::WillLoadView() {
    ViewController::WillLoadView();
    if (!m_GameSettingPanel) {
        m_GameSettingPanel = InstantiatePanel<SettingPanel>(uiTemplatePath.c_str(), transform());
        if (SettingPanel* panel = m_GameSettingPanel.get()) panel->SetViewController(this);
    }
    // Without a Game root the copy keeps the values it already had, and the panel still opens with
    // them.
    if (GameSetting* s = settings()) {
        m_SettingPanelData.musicOn = s->bgMusic();
        m_SettingPanelData.soundOn = s->soundEffect();
        m_SettingPanelData.vibrationOn = s->vibration();
        m_SettingPanelData.TestingMode = s->testingMode();
    }
    m_SettingPanelData.languageType = Localization::language();
    // Comes last because the panel is set up from the data filled in above; a panel kept from an
    // earlier load is refreshed in the same way.
    if (SettingPanel* panel = m_GameSettingPanel.get()) panel->Init(m_SettingPanelData);
}

void GameSettingViewController::WillHideView() {
    ViewController::WillHideView();
    if (SettingPanel* panel = m_GameSettingPanel.get()) panel->PlayHideAnim();
}

void GameSettingViewController::OnViewDelete() {
    ViewController::OnViewDelete();
    if (SettingPanel* panel = m_GameSettingPanel.get()) engine::Object::Destroy(panel->gameObject());
    m_GameSettingPanel = nullptr;
}

void GameSettingViewController::OnMusicToggle(bool isOn) {
    // A repeated value stops here, so the track is not started again when nothing changed.
    if (isOn == m_SettingPanelData.musicOn) return;
    m_SettingPanelData.musicOn = isOn;
    if (GameSetting* s = settings()) s->SetBgMusic(isOn);
    // The level's own track again: the settings screen only opens over a level, and the game
    // has no other music.
    if (isOn) BattleSceneController::PlayBattleMusic();
}

void GameSettingViewController::OnSoundToggle(bool isOn) {
    m_SettingPanelData.soundOn = isOn;
    if (GameSetting* s = settings()) s->SetSoundEffect(isOn);
}

void GameSettingViewController::OnVibrationToggle(bool isOn) {
    m_SettingPanelData.vibrationOn = isOn;
    // Stored only when the value differs from the setting, unlike the sound switch, which writes
    // on each call.
    if (GameSetting* s = settings(); s && s->vibration() != isOn) s->SetVibration(isOn);
}

void GameSettingViewController::OnTestMode(bool isOn) {
    m_SettingPanelData.TestingMode = isOn;
    if (GameSetting* s = settings(); s && s->testingMode() != isOn) s->SetTestingMode(isOn);
}

void GameSettingViewController::OnLanguageType(int type) {
    // Accepts 0 up to and including TC, so a language placed after TC needs this bound moved. The
    // check comes before the casts to LanguageType.
    if (type < 0 || type > static_cast<int>(LanguageType::TC)) return;
    if (type == static_cast<int>(m_SettingPanelData.languageType)) return;
    ShowRestartNotice(static_cast<LanguageType>(type));
}

void GameSettingViewController::ShowRestartNotice(LanguageType toSetLangType) {
    Game* root = Game::Instance();
    NoticePanel* notice = root ? root->noticePanel() : nullptr;
    engine::Ref<GameSettingViewController> self = this;
    // Sets the panel up again from the unchanged copy, which moves the language choice back to the
    // one in use. It holds a Ref because the notice may be answered after this display is gone.
    auto revert = [self] {
        if (!self) return;
        if (SettingPanel* panel = self->m_GameSettingPanel.get()) panel->Init(self->m_SettingPanelData);
    };
    // With no notice there is nothing to confirm, so the choice is undone at once.
    if (!notice) {
        revert();
        return;
    }
    Localization& l = Localization::instance();
    notice->Init(NoticePanelData(
        l.GetValue("news"), l.GetValue("setting_panel_restart_content"), l.GetValue("confirm"),
        l.GetValue("cancel"),
        [toSetLangType] {
            // The language is stored before the restart, which ends this run. Only the chosen
            // value is captured, so confirming does not depend on this display still being alive.
            Localization::SetLanguage(toSetLangType);
            engine::Application::Restart();
        },
        revert));
}

void GameSettingViewController::GoBackToView() {
    if (ViewControllerNav* nav = parentNav())
        nav->LoadDisplayByName("MBattleUIViewController", true, nullptr, true);
}

}  // namespace game
