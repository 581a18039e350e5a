/*
 * Drives the audio service on a headless engine whose voices follow the game clock. Play works on
 * a source from the pool or on one the caller passes in, and answers null when it plays nothing.
 * Frame steps collect pooled sources that have finished, so tests step the harness before they
 * look at what came back. The settings pass their switches to the service as a listener, which is
 * why StartAudio has to run before a switch is changed. Music is one remembered source with its
 * own switch, and that source can be paused, resumed or replaced.
 */
#include <gmock/gmock.h>

#include "AudioFixture.h"
#include "app/audio/Audio.h"
#include "base/Pool.h"
#include "base/ResourceManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

using audiotest::AudioTest;
using audiotest::Silence;
using engine::AudioSource;
using engine::Vector3;
using game::AudioController;
using game::GameSetting;

TEST_F(AudioTest, TheServiceIsOneObjectThatSurvivesSceneLoads) {
    AudioController* a = AudioController::instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "AudioController");
    EXPECT_EQ(AudioController::instance(), a);
    ASSERT_NE(a->pool(), nullptr);
    EXPECT_NE(a->pool()->poolTemplate(), nullptr) << "the audio-source template loads";
    harness->LoadScene("Level1");
    // The same pointer after the load means the object was carried over and not built again.
    EXPECT_EQ(AudioController::instance(), a);
    EXPECT_THAT(harness->log().Errors(), ::testing::IsEmpty());
}

TEST_F(AudioTest, AMissingClipIsLoggedAndPlaysNothing) {
    StartAudio();
    EXPECT_EQ(audio->Play(nullptr), nullptr);
    // ElementsAre demands exactly this one error, so a second message about the same missing clip
    // would fail the test.
    EXPECT_THAT(harness->log().Errors(), ::testing::ElementsAre("clip null！"));
    EXPECT_EQ(audio->activeCount(), 0u);
}

TEST_F(AudioTest, AFinishedSourceGoesBackToThePoolWithFullVolume) {
    StartAudio();
    AudioSource* s = audio->Play(Silence("short", 0.2), Vector3(1, 2, 3), 0.3f);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    EXPECT_EQ(s->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(audio->activeCount(), 1u);
    // The clip lasts 0.2 seconds. Stepping 0.4 goes past its end and leaves frames in which the
    // source is collected.
    harness->StepSeconds(0.4);
    EXPECT_EQ(audio->activeCount(), 0u);
    EXPECT_EQ(audio->pool()->inactiveCount(), 1u);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    // The volume was 0.3 while playing. It is reset on the way back so that the next sound to use
    // this source doesn't start out quiet.
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    // The next sound reuses it.
    EXPECT_EQ(audio->Play(Silence("again", 0.2)), s);
}

TEST_F(AudioTest, SwitchesOffAnswerNoSource) {
    StartAudio();
    settings.SetSoundEffect(false);
    EXPECT_EQ(audio->Play(Silence("sfx", 1)), nullptr);
    EXPECT_EQ(audio->PlayUISound(game::Audio::btn_common), nullptr);
    EXPECT_NE(audio->PlayMusic(game::Audio::battle_music), nullptr) << "music has its own switch";
    settings.SetBgMusic(false);
    EXPECT_EQ(audio->PlayMusic(game::Audio::battle_music), nullptr);
    // Being switched off is a normal state: unlike a missing clip, it answers null without an
    // error.
    EXPECT_THAT(harness->log().Errors(), ::testing::IsEmpty());
}

TEST_F(AudioTest, ALoopingClipAlreadyPlayingIsNotRestarted) {
    StartAudio();
    engine::AudioClip* fuse = Silence("fuse", 2);
    AudioSource* s = audio->Play(fuse, true);
    ASSERT_NE(s, nullptr);
    harness->StepSeconds(0.5);
    const float before = s->time();
    ASSERT_GT(before, 0.4f);
    // The loop goes on because everything matches: the passed source is playing, it holds this
    // clip, and looping is asked for. The call still answers the source, so callers can treat it
    // like a fresh start.
    EXPECT_EQ(audio->Play(fuse, Vector3::zero, true, s, false, 1), s);
    harness->Step();
    EXPECT_GE(s->time(), before) << "the loop went on";
    // Another clip, or the same one not looping, does start over.
    EXPECT_EQ(audio->Play(fuse, Vector3::zero, false, s, false, 1), s);
    EXPECT_LT(s->time(), 0.1f);
}

TEST_F(AudioTest, MusicOffThenOnStopsAndRestartsTheTrackFromTheBeginning) {
    StartAudio();
    AudioSource* music = audio->PlayMusic(game::Audio::battle_music);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), AudioController::MusicVolume);
    harness->StepSeconds(1);
    settings.SetBgMusic(false);
    // Steps a few frames with music off, so the checks below also show that frame updates neither
    // restart the track nor drop its source.
    harness->Step(3);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(audio->musicSource(), music) << "the music source is kept while music is off";
    settings.SetBgMusic(true);
    // Checked without a step in between: turning the switch on restarts the track within the call
    // itself.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->time(), 0.1f);
}

TEST_F(AudioTest, MusicOffAtStartUpPlaysNothingUntilTheNextMusicRequest) {
    // Must be written before StartAudio, which loads the settings and then hands them to the
    // service.
    engine::Prefs::SetInt(GameSetting::BgMusicKey, 0);
    StartAudio();
    EXPECT_EQ(audio->PlayMusic(game::Audio::battle_music), nullptr);
    settings.SetBgMusic(true);
    // A request refused while music is off isn't remembered, so turning the switch on has nothing
    // to start. The next PlayMusic has to ask again.
    EXPECT_EQ(audio->musicSource(), nullptr);
    EXPECT_EQ(audio->activeCount(), 0u);
    EXPECT_NE(audio->PlayMusic(game::Audio::battle_music), nullptr);
}

TEST_F(AudioTest, NewMusicReplacesTheOldTrackWhichReturnsToThePool) {
    StartAudio();
    AudioSource* first = audio->PlayMusic(game::Audio::battle_music);
    ASSERT_NE(first, nullptr);
    // The null source asks for a pooled one, and the true after it makes that source the music, as
    // musicSource shows below.
    AudioSource* second = audio->Play(Silence("theme", 5), Vector3::zero, true, nullptr, true, 0.5f);
    ASSERT_NE(second, first);
    // The old track is silent as soon as the call returns. The count of active sources is checked
    // one step later.
    EXPECT_FALSE(first->isPlaying());
    harness->Step();
    EXPECT_EQ(audio->activeCount(), 1u);
    EXPECT_EQ(audio->musicSource(), second);
}

// Asking the music source to go on with its own looping track must not stop it.
TEST_F(AudioTest, TheMusicSourceAskedToKeepItsLoopKeepsPlaying) {
    StartAudio();
    AudioSource* music = audio->PlayMusic(game::Audio::battle_music);
    ASSERT_NE(music, nullptr);
    harness->StepSeconds(0.5);
    // The same source is both the current music and the one asked to play. Stopping the old music
    // before noticing that would silence the track that should go on.
    EXPECT_EQ(audio->Play(music->clip(), Vector3::zero, true, music, true, 0.5f), music);
    harness->Step();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(music->time(), 0.4f);
}

TEST_F(AudioTest, PausedMusicIsStoppedAfterTheFrameAndResumesFromTheStart) {
    StartAudio();
    AudioSource* music = audio->PlayMusic(game::Audio::battle_music);
    ASSERT_NE(music, nullptr);
    harness->StepSeconds(1);
    audio->PauseMusic();
    // The pause takes effect by way of a frame, so the source is checked after a step. ResumeMusic
    // below works at once.
    harness->Step();
    EXPECT_FALSE(music->isPlaying());
    audio->ResumeMusic();
    EXPECT_TRUE(music->isPlaying());
    // One second had played before the pause, so a time near zero shows a restart and not a
    // continuation.
    EXPECT_LT(music->time(), 0.1f);
    audio->SetMusicSpeed(1.5f);
    EXPECT_FLOAT_EQ(music->pitch(), 1.5f);
}

TEST_F(AudioTest, ComingBackFromTheBackgroundKeepsTheMusicGoing) {
    StartAudio();
    AudioSource* music = audio->PlayMusic(game::Audio::battle_music);
    ASSERT_NE(music, nullptr);
    harness->StepSeconds(1);
    harness->engine().NotifyApplicationPause(true);
    harness->engine().NotifyApplicationPause(false);
    EXPECT_TRUE(music->isPlaying());
    // A time above 0.9 after one second of play tells a track that went on from one that was
    // started again.
    EXPECT_GT(music->time(), 0.9f) << "not restarted";
    // A track the platform stopped while away plays again.
    music->Stop();
    harness->engine().NotifyApplicationPause(true);
    harness->engine().NotifyApplicationPause(false);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, StopByClipAndBattleSoundByName) {
    StartAudio();
    AudioSource* hit = audio->PlayBattleSound(game::Audio::sound_hit, Vector3(0, 1, 0), true, 1);
    ASSERT_NE(hit, nullptr);
    // The source was started by name and is found again by that name, so callers don't need to
    // keep the pointer.
    audio->StopBattleSound(game::Audio::sound_hit);
    EXPECT_FALSE(hit->isPlaying());
    // The looping source leaves the active list within the stop call, with no step in between.
    EXPECT_EQ(audio->activeCount(), 0u);
    // A caller's own source is stopped but never taken into the pool.
    engine::GameObject* own = engine::GameObject::Create("Own");
    AudioSource* mine = own->AddComponent<AudioSource>();
    audio->Play(Silence("own", 1), Vector3::zero, false, mine, false, 1);
    audio->Stop(mine);
    EXPECT_FALSE(mine->isPlaying());
    // A pooled source has its object deactivated when it goes back. This one stays active, so its
    // owner can keep using it.
    EXPECT_TRUE(own->activeSelf());
    EXPECT_THAT(harness->log().Errors(), ::testing::IsEmpty());
}

// Every sound the game names exists as content: UI sounds in one folder, battle sounds in the
// other, the music by its path.
TEST_F(AudioTest, EveryNamedSoundLoads) {
    using game::ResourceManager;
    // Both lists are written out by hand, so a new sound name is covered once it is added here
    // too.
    const char* ui[] = {"sound_click_ui",     "sound_button_click_ui",
                        "sfx_button_030",     "ui_pan",
                        "ui_appear",          "ui_scale",
                        "sound_grow_ui",      "sound_get_ui",
                        "sound_bubble",       "sound_scene_load",
                        "ui_item_appear",     "ui_slide",
                        "ui_scale_disappear", "ui_icon_scale",
                        "sound_count_down",   "sound_go",
                        "sound_yes_f"};
    const char* battle[] = {
        "sound_slice",    "sound_knife",       "sound_knife_hit", "sound_hit",         "sound_hit_ground",
        "sound_hit_wall", "sound_hit_shield",  "sound_broken",    "sound_explosion",   "sound_bomb",
        "sound_slide",    "win_fireworks",     "sound_win",       "sound_lose",        "sound_damage",
        "sound_guard",    "sound_item_appear", "sound_item_get",  "sound_heal",        "sound_add_skill",
        "sound_fury",     "sound_giant",       "sound_speed_up",  "sound_skill_catch", "sound_skill_charge",
        "game_Start",     "achieved",          "sound_jump",      "sound_pick_item",   "sound_down",
        "sound_fever",    "sound_fail",        "sound_attack"};
    for (const char* n : ui) {
        engine::AudioClip* c = ResourceManager::LoadUIAudio(n);
        // Has to stop the test on a null clip, because the next line reads its length. The battle
        // loop doesn't use its clips and can report each missing name.
        ASSERT_NE(c, nullptr) << n;
        EXPECT_GT(c->length(), 0.02f) << n;
    }
    for (const char* n : battle) EXPECT_NE(ResourceManager::LoadBattleSceneAudio(n), nullptr) << n;
    engine::AudioClip* music = ResourceManager::LoadAudio(game::Audio::battle_music);
    // Prints the captured errors on failure, which show why the loader gave up.
    ASSERT_NE(music, nullptr) << ::testing::PrintToString(harness->log().Errors());
    EXPECT_NEAR(music->length(), 4.0f, 0.01f);
    EXPECT_THAT(harness->log().Errors(), ::testing::IsEmpty());
}

}  // namespace
