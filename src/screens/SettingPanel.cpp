/*
 * Shows the current settings and reports each change to the settings display. Awake connects the
 * close button, the language toggles and the testing toggle; Start connects the music, sound and
 * vibration switches. Init copies the given values into the controls, with m_Initialising raised
 * for the language and testing toggles. The change handlers store nothing themselves: each looks
 * up listener() and passes the value on.
 */
#include "screens/SettingPanel.h"

#include "base/Localization.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "screens/GameSettingViewController.h"
#include "screens/ScreenButtons.h"
#include "screens/SettingPanelToggle.h"
#include "screens/UISettingListener.h"

namespace game {

// Reads the stored preference on every call. A key that was never written counts as 0, so the
// guide is reported as not yet shown.
bool SettingPanel::s_ShowedShareGuide() {
    return engine::Prefs::GetInt(ShareGuideKey, 0) > 0;
}

void SettingPanel::SetShowedShareGuide(bool showed) {
    engine::Prefs::SetInt(ShareGuideKey, showed ? 1 : 0);
}

void SettingPanel::VisitFields(engine::FieldVisitor& v) {
    PanelCommon::VisitFields(v);
    v.Field("gameIdText", gameIdText);
    v.Field("settingNoticeText", settingNoticeText);
    v.Field("musicPanelToggle", musicPanelToggle);
    v.Field("soundPanelToggle", soundPanelToggle);
    v.Field("vibrationToggle", vibrationToggle);
    v.Field("testingModeToggle", testingModeToggle);
    v.Field("languageToggles", languageToggles);
    v.Field("shareRewardGo", shareRewardGo);
    v.Field("shareRewardText", shareRewardText);
    v.Field("bingingBtn", bingingBtn);
    v.Field("reviewBtn", reviewBtn);
    v.Field("closeBtn", closeBtn);
}

void SettingPanel::Awake() {
    PanelCommon::Awake();
    engine::Ref<SettingPanel> self = this;
    // Tested here because the button is optional; BindClick would log an error for a missing one.
    if (closeBtn)
        BindClick(closeBtn.get(), "SettingPanel.closeBtn", [self] {
            if (self) self->GoBack();
        });
    // The index in the list is the language id that gets reported, captured by value so that each
    // toggle keeps its own.
    for (size_t i = 0; i < languageToggles.size(); ++i)
        if (engine::Toggle* t = languageToggles[i].get())
            t->onValueChanged.AddListener([self, id = static_cast<int>(i)](bool on) {
                // Only a toggle that is switched on reports, so changing from language 0 to 2
                // sends 2 and nothing for 0. The flag keeps the values set by Init from being
                // taken for the player's choice.
                if (self && on && !self->m_Initialising) self->OnLanguageSelect(id);
            });
    if (engine::Toggle* t = testingModeToggle.get())
        t->onValueChanged.AddListener([self](bool on) {
            if (self && !self->m_Initialising) self->OnTestingModeToggle(on);
        });
}

void SettingPanel::Start() {
    PanelCommon::Start();
    engine::Ref<SettingPanel> self = this;
    // Assigns a single callback to each switch, replacing an earlier one, instead of adding a
    // listener.
    auto bind = [&](SettingPanelToggle* sw, void (SettingPanel::*handler)(bool)) {
        if (sw)
            sw->onToggleValue = [self, handler](bool on) {
                if (self) (self.get()->*handler)(on);
            };
    };
    bind(musicPanelToggle.get(), &SettingPanel::OnMusicToggle);
    bind(soundPanelToggle.get(), &SettingPanel::OnSoundToggle);
    bind(vibrationToggle.get(), &SettingPanel::OnVibrationToggle);
    // The notice line only when the table has one: a missing key would show "Invalid key:".
    if (engine::Text* t = settingNoticeText.get()) {
        Localization& l = Localization::instance();
        t->text = l.HasKey(settingNotice) ? l.GetValue(settingNotice) : std::string();
    }
    // Hides the whole share area, which is the grandparent of the reward object. If either level
    // above it is missing, nothing is hidden.
    if (engine::GameObject* share = shareRewardGo.get()) {
        engine::Transform* parent = share->transform()->parent();
        engine::Transform* area = parent ? parent->parent() : nullptr;
        if (area) area->gameObject()->SetActive(false);
    }
}

void SettingPanel::Init(const SettingPanelData& panelData) {
    m_SettingPanelData = panelData;
    if (SettingPanelToggle* t = musicPanelToggle.get()) t->SetIsOn(panelData.musicOn);
    if (SettingPanelToggle* t = vibrationToggle.get()) t->SetIsOn(panelData.vibrationOn);
    if (SettingPanelToggle* t = soundPanelToggle.get()) t->SetIsOn(panelData.soundOn);
    // Raised before the toggles change and lowered after the last one, since setting a toggle can
    // fire its change event. An early return between the two would leave the player's later
    // choices unreported.
    m_Initialising = true;
    // The language's numeric value is matched to the list index, so the toggles must stand in the
    // order of those values: value 2 selects languageToggles[2].
    const int lang = static_cast<int>(panelData.languageType);
    for (size_t i = 0; i < languageToggles.size(); ++i)
        if (engine::Toggle* t = languageToggles[i].get()) t->SetIsOn(static_cast<int>(i) == lang);
    if (engine::Toggle* t = testingModeToggle.get()) t->SetIsOn(panelData.TestingMode);
    m_Initialising = false;
}

// Prefers the controller set on the panel and falls back to a search through the parents. It can
// return null, in which case the handlers below drop the change.
UISettingListener* SettingPanel::listener() {
    if (auto* display = dynamic_cast<GameSettingViewController*>(controller())) return display;
    return GetComponentInParent<GameSettingViewController>();
}

void SettingPanel::OnMusicToggle(bool isOn) {
    if (UISettingListener* l = listener()) l->OnMusicToggle(isOn);
}
void SettingPanel::OnSoundToggle(bool isOn) {
    if (UISettingListener* l = listener()) l->OnSoundToggle(isOn);
}
void SettingPanel::OnVibrationToggle(bool isOn) {
    if (UISettingListener* l = listener()) l->OnVibrationToggle(isOn);
}
void SettingPanel::OnTestingModeToggle(bool isOn) {
    if (UISettingListener* l = listener()) l->OnTestMode(isOn);
}
void SettingPanel::OnLanguageSelect(int type) {
    if (UISettingListener* l = listener()) l->OnLanguageType(type);
}
void SettingPanel::GoBackToView() {
    if (auto* display = GetComponentInParent<GameSettingViewController>()) display->GoBackToView();
}

}  // namespace game
