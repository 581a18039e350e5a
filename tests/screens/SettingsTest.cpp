// The settings screen: each switch writes through to the settings and the audio service, and
// a new language asks for a restart first.
#include "ScreensFixture.h"
#include "app/audio/AudioController.h"
#include "app/settings/GameSetting.h"
#include "base/Localization.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Toggle.h"
#include "screens/GameSettingViewController.h"
#include "screens/SettingPanel.h"
#include "screens/SettingPanelToggle.h"

namespace {

using game::GameSettingViewController;
using game::LanguageType;
using game::Localization;

// Drives the settings screen inside a booted game and compares each switch with the stored
// preference, the live setting and the audio controller. BootGame has to run before Open, which
// fills the display and panel pointers the tests then use. A language choice goes on through the
// notice box, where confirming or cancelling decides what is stored and whether a restart is
// requested.
class SettingsTest : public screenstest::ScreensTest {
protected:
    // The restart and quit flags are read through static calls, so they outlast a test. Clearing
    // them here keeps a confirmed restart from reaching the next one.
    void TearDown() override {
        engine::Application::ResetForTests();
        ScreensTest::TearDown();
    }
    // Nav() is dereferenced unchecked, so a level must already be running. The checks are
    // non-fatal and a failed load still returns, leaving panel null; a test that goes on to use it
    // should assert it first.
    GameSettingViewController* Open() {
        Nav()->LoadDisplayByName("GameSettingViewController", true, nullptr, false);
        Run(1);
        display = Nav()->FindDisplay<GameSettingViewController>();
        EXPECT_NE(display, nullptr);
        panel = display ? display->panel() : nullptr;
        EXPECT_NE(panel, nullptr);
        return display;
    }
    game::GameSetting* Settings() const { return game::MGame::instance()->gameSetting(); }
    // A tap on the toggle.
    static void Tap(engine::Toggle* t) { t->SetIsOn(!t->isOn()); }

    GameSettingViewController* display = nullptr;
    game::SettingPanel* panel = nullptr;
};

// The switch's row: 0 music, 1 sound effects, 2 vibration.
class Switches : public SettingsTest, public ::testing::WithParamInterface<int> {};

TEST_P(Switches, WriteThroughToTheSettingsTheStoreAndTheAudioService) {
    BootGame();
    Open();
    ASSERT_NE(panel, nullptr);
    game::AudioController* audio = game::AudioController::instance();
    struct Row {
        game::SettingPanelToggle* sw;
        const char* key;
        // Getters rather than values, so each check after a tap reads the current state.
        std::function<bool()> setting;
        std::function<bool()> audio;  // null: the audio service does not follow it
    };
    game::GameSetting* s = Settings();
    // The order must match the indices passed to Values and the names in SwitchName.
    const Row rows[] = {
        {panel->musicPanelToggle.get(), game::GameSetting::BgMusicKey, [s] { return s->bgMusic(); },
         [audio] { return audio->MusicOn; }},
        {panel->soundPanelToggle.get(), game::GameSetting::SoundEffectKey, [s] { return s->soundEffect(); },
         [audio] { return audio->SoundOn; }},
        {panel->vibrationToggle.get(), game::GameSetting::VibrationKey, [s] { return s->vibration(); },
         nullptr},
    };
    const Row& row = rows[GetParam()];
    ASSERT_NE(row.sw, nullptr);
    EXPECT_TRUE(row.sw->isOn()) << "shows the stored state";
    // Tap only flips, so this order relies on the switch starting on: the first tap gives false,
    // the second true.
    for (bool on : {false, true}) {
        Tap(row.sw->toggle.get());
        EXPECT_EQ(row.setting(), on);
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(engine::Prefs::GetInt(row.key, -1), on ? 1 : 0);
        if (row.audio) {
            EXPECT_EQ(row.audio(), on);
        }
    }
    // The same state again fires nothing.
    const int writes = engine::Prefs::GetInt(row.key, -1);
    row.sw->SetIsOn(true);
    EXPECT_EQ(engine::Prefs::GetInt(row.key, -1), writes);
}

// Supplies the suffix of each test's name, so the Vibration row can be run alone by name.
std::string SwitchName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"Music", "Sound", "Vibration"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Cases, Switches, ::testing::Values(0, 1, 2), SwitchName);

TEST_F(SettingsTest, MusicSwitchedBackOnPlaysTheLevelsTrackAgain) {
    BootGame();
    Open();
    game::AudioController* audio = game::AudioController::instance();
    engine::Toggle* music = panel->musicPanelToggle->toggle.get();
    Tap(music);
    Run(0.2);
    // Either no music source at all or a stopped one counts as silence.
    EXPECT_FALSE(audio->musicSource() && audio->musicSource()->isPlaying());
    Tap(music);
    Run(0.2);
    // Fetched only now, because there may be no source while the music is off.
    engine::AudioSource* src = audio->musicSource();
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->isPlaying());
    ASSERT_NE(src->clip(), nullptr);
    EXPECT_EQ(src->clip()->name(), "pw_battle_01");
}

TEST_F(SettingsTest, ANewLanguageAsksForARestartFirst) {
    // The index in choose is also the position in languageToggles. An answer of 0 means the notice
    // text must stay empty.
    struct Case {
        const char* name;
        int choose;  // CN 0, EN 1, TC 2
        int answer;  // 0 none asked, 1 confirm, 2 cancel
        LanguageType stored;
        bool restarting;
    };
    const Case cases[] = {
        {"SameLanguage", 1, 0, LanguageType::EN, false},
        {"Confirmed", 2, 1, LanguageType::TC, true},
        {"Cancelled", 0, 2, LanguageType::EN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootGame();
        // Set before Open so that the panel comes up with toggle 1 selected, the starting point of
        // each case.
        Localization::SetLanguage(LanguageType::EN);
        Open();
        ASSERT_EQ(panel->languageToggles.size(), 3u);
        ASSERT_TRUE(panel->languageToggles[1]->isOn());
        panel->languageToggles[static_cast<size_t>(c.choose)]->SetIsOn(true);
        Run(0.5);
        const std::string asked = Notice();
        EXPECT_EQ(asked, c.answer ? Localization::instance().GetValue("setting_panel_restart_content") : "");
        game::NoticePanel* notice = game::MGame::instance()->noticePanel();
        if (c.answer == 1) notice->OnClickConfirm();
        if (c.answer == 2) notice->OnClickCancel();
        Run(0.5);
        EXPECT_EQ(Localization::language(), c.stored);
        EXPECT_EQ(engine::Application::restartRequested(), c.restarting);
        EXPECT_EQ(engine::Application::isQuitting(), c.restarting);
        // Only a confirmed change moves the selection. Confirmed expects toggle 2, while Cancelled
        // chose 0 and must fall back to toggle 1.
        const size_t shown = static_cast<size_t>(c.restarting ? c.choose : 1);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(panel->languageToggles[i]->isOn(), i == shown) << "language toggle " << i;
        engine::Application::ResetForTests();
        // Each case gets a fresh game within one test. The SetUp after the last case is paired
        // with the TearDown that the framework runs itself.
        TearDown();
        SetUp();
    }
}

}  // namespace
