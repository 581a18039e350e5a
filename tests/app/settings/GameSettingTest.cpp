/*
 * Checks the three player switches for sound, music and vibration: how they load from the
 * preferences, how they are written back and whom they tell. Load comes first in each test,
 * because it fills in absent keys and turns stored numbers into on or off. Listeners then hear the
 * current audio state on joining and later changes after that. The tests look at the store file as
 * well as the values in memory, since a change must reach the disk.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "app/audio/AudioFixture.h"

namespace {

using audiotest::AudioTest;
using audiotest::RecordingListener;
using engine::Prefs;
using game::GameSetting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// StoredSwitches pairs this array by index with its own arrays of sound, music and vibration, so
// the order must stay the same in all of them.
const char* kKeys[] = {GameSetting::SoundEffectKey, GameSetting::BgMusicKey, GameSetting::VibrationKey};

TEST_F(AudioTest, FirstStartWritesTheThreeKeysAsOnToTheStoreFile) {
    for (const char* key : kKeys) ASSERT_FALSE(Prefs::HasKey(key));
    settings.Load();
    EXPECT_TRUE(settings.soundEffect());
    EXPECT_TRUE(settings.bgMusic());
    EXPECT_TRUE(settings.vibration());
    EXPECT_TRUE(settings.testingMode());
    const std::string file = ReadFile(Prefs::filePath());
    for (const char* key : kKeys) {
        // With -1 as the default, a key that was never written cannot pass for one.
        EXPECT_EQ(Prefs::GetInt(key, -1), 1) << key;
        EXPECT_NE(file.find(key), std::string::npos) << key << " is flushed, not only in memory";
    }
}

struct StoredCase {
    int sound, music, vibration;  // -1: absent
    bool soundOn, musicOn, vibrationOn;
};

class StoredSwitches : public AudioTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSwitches, AreReadAndWrittenBackAsOneOrZero) {
    const StoredCase& c = GetParam();
    const int stored[] = {c.sound, c.music, c.vibration};
    // A -1 leaves the key unset, which Load must treat as on. In the case {7, -1, 1}, sound reads
    // as off and is stored as 0, music is absent and is stored as 1, and vibration stays 1.
    for (int i = 0; i < 3; ++i)
        if (stored[i] >= 0) Prefs::SetInt(kKeys[i], stored[i]);
    settings.Load();
    EXPECT_EQ(settings.soundEffect(), c.soundOn);
    EXPECT_EQ(settings.bgMusic(), c.musicOn);
    EXPECT_EQ(settings.vibration(), c.vibrationOn);
    const bool on[] = {c.soundOn, c.musicOn, c.vibrationOn};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Prefs::GetInt(kKeys[i], -1), on[i] ? 1 : 0) << kKeys[i];
}

// Only 1 means on: a stray value (a hand-edited store) reads as off and is rewritten as 0.
INSTANTIATE_TEST_SUITE_P(Cases, StoredSwitches,
                         ::testing::Values(StoredCase{0, 0, 0, false, false, false},
                                           StoredCase{1, 0, -1, true, false, true},
                                           StoredCase{-1, 1, 0, true, true, false},
                                           StoredCase{7, -1, 1, false, true, true}));

TEST_F(AudioTest, ANewListenerIsToldMusicThenSoundAtOnce) {
    Prefs::SetInt(GameSetting::BgMusicKey, 0);
    settings.Load();
    RecordingListener l;
    settings.AddAudioSettingListener(&l);
    // A null listener is ignored, which is why the list below still has one entry.
    settings.AddAudioSettingListener(nullptr);
    EXPECT_THAT(l.calls, ElementsAre("music off", "sound on"));
    EXPECT_EQ(settings.audioSettings().size(), 1u);
}

struct ChangeCase {
    const char* name;
    // A pointer to the setter lets one test body drive all three switches.
    void (GameSetting::*set)(bool);
    bool value;
    std::vector<std::string> told;  // each listener, in registration order
    bool written;
};

class SwitchChange : public AudioTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SwitchChange, TellsListenersAndSavesOnlyOnChange) {
    const ChangeCase& c = GetParam();
    settings.Load();
    RecordingListener first, second;
    settings.AddAudioSettingListener(&first);
    settings.AddAudioSettingListener(&second);
    // Joining already reported the current state to both listeners, so their records are emptied
    // to leave just what the setter causes.
    first.calls.clear();
    second.calls.clear();
    // With the file gone, its presence after the call can only come from a new flush.
    std::filesystem::remove(Prefs::filePath());

    (settings.*c.set)(c.value);
    EXPECT_EQ(first.calls, c.told);
    EXPECT_EQ(second.calls, c.told);
    EXPECT_EQ(std::filesystem::exists(Prefs::filePath()), c.written)
        << "the store is flushed only on a change";
}

// Load on an empty store turns each switch on, so passing false is a change and passing true is
// not. Vibration is saved like the others but has no audio listener to tell.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchChange,
    ::testing::Values(ChangeCase{"MusicOff", &GameSetting::SetBgMusic, false, {"music off"}, true},
                      ChangeCase{"MusicUnchanged", &GameSetting::SetBgMusic, true, {}, false},
                      ChangeCase{"SoundOff", &GameSetting::SetSoundEffect, false, {"sound off"}, true},
                      ChangeCase{"SoundUnchanged", &GameSetting::SetSoundEffect, true, {}, false},
                      ChangeCase{"VibrationOffTellsNoOne", &GameSetting::SetVibration, false, {}, true},
                      ChangeCase{"VibrationUnchanged", &GameSetting::SetVibration, true, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, AChangeSurvivesARestart) {
    settings.Load();
    settings.SetBgMusic(false);
    settings.SetVibration(false);
    harness->Restart();
    // A new object has none of the earlier values in memory, so what it loads must come from the
    // store.
    GameSetting again;
    again.Load();
    EXPECT_FALSE(again.bgMusic());
    EXPECT_FALSE(again.vibration());
    EXPECT_TRUE(again.soundEffect());
}

TEST_F(AudioTest, ARemovedListenerHearsNoMore) {
    settings.Load();
    RecordingListener l;
    settings.AddAudioSettingListener(&l);
    settings.RemoveAudioSettingListener(&l);
    // Drops the two calls received on joining, so that anything left would have come after the
    // removal.
    l.calls.clear();
    settings.SetSoundEffect(false);
    EXPECT_THAT(l.calls, IsEmpty());
}

}  // namespace
