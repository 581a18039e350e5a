/*
 * Tests audio as game code meets it: AudioSource components, AudioClip assets and the static
 * AudioListener settings, inside a Harness engine whose audio is installed headless. HeadlessAudio
 * builds sources on silent in-memory clips, while AudioResources writes a small asset folder and
 * loads clips from it by path. Tests act on a source, step the engine, and then read isPlaying and
 * time or search the captured log. Silent clips are enough because the results depend on length
 * and never on what is heard.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInstall.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/WavDecoder.h"
#include "engine/audio/backend/SdlAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "harness/Harness.h"

namespace engine {
namespace {

using test::Harness;

// Used both as the contents of blip.json and as direct parser input, so the clip loaded from disk
// can be compared with a fresh synthesis of the same text.
constexpr const char* kBlipRecipe = R"({"duration": 0.25, "layers": [{"wave": "sine", "frequency": 440}]})";

// Samples are interleaved, so the count is frames times channels: 0.5 s of stereo at 44100 Hz is
// 22050 frames and 44100 floats.
PcmBuffer Silence(double seconds, int rate = kMixerSampleRate, int channels = 1) {
    PcmBuffer p;
    p.sampleRate = rate;
    p.channels = channels;
    p.samples.assign(size_t(seconds * rate) * size_t(channels), 0.0f);
    return p;
}

struct HeadlessAudio : ::testing::Test {
    Harness h{{.install = [](Engine& e) { InstallAudio(e, /*headless=*/true); }}};

    // Play-on-awake is set after the component has been added, so a test that wants it to act has
    // to deactivate and reactivate the object.
    AudioSource* MakeSource(double clipSeconds, bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->SetPlayOnAwake(playOnAwake);
        s->SetClip(AudioClip::Create("clip", Silence(clipSeconds)));
        return s;
    }
};

TEST_F(HeadlessAudio, ARunOpensNoAudioDevice) {
    // The count belongs to the process, and another test may have opened a device already, so the
    // test compares with the value before it rather than with zero.
    const int before = SdlAudioBackend::devicesOpened();
    AudioSource* s = MakeSource(0.5);
    s->Play();
    h.Step(60);
    EXPECT_EQ(SdlAudioBackend::devicesOpened(), before);
    EXPECT_FALSE(SdlAudioBackend::subsystemActive());
    EXPECT_STREQ(AudioSystem::instance()->server().backend().name(), "null");
}

TEST_F(HeadlessAudio, IsPlayingEndsWhenTheClipEndsAtItsPitch) {
    const struct {
        float pitch;
        double ends;
    } cases[] = {{1.0f, 1.0}, {2.0f, 0.5}, {0.5f, 2.0}, {1.5f, 2.0 / 3.0}};
    for (const auto& c : cases) {
        AudioSource* s = MakeSource(1.0);
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        // The two checks sit 0.05 s before the end and 0.02 s after it, the latter just over one
        // frame of 1/60 s. At pitch 1.5 the clip ends at 0.667 s, and the first check at 0.617 s
        // finds the playhead near 0.925.
        h.StepSeconds(c.ends - 0.05);
        EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
        EXPECT_NEAR(s->time(), (c.ends - 0.05) * c.pitch, 0.02) << "pitch " << c.pitch;
        h.StepSeconds(0.07);
        EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(HeadlessAudio, APitchChangeWhilePlayingMovesTheEnd) {
    AudioSource* s = MakeSource(1.0);
    s->Play();
    h.StepSeconds(0.5);
    s->SetPitch(0.25f);  // the remaining half second of sound now takes two seconds
    // The playhead has reached 0.5 + 1.9 * 0.25 = 0.975 here. Another 0.15 s would bring it to
    // 1.0125, past the end.
    h.StepSeconds(1.9);
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.15);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(HeadlessAudio, ALoopingSourceKeepsPlaying) {
    AudioSource* s = MakeSource(0.2);
    s->SetLoop(true);
    s->Play();
    h.StepSeconds(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.2f);
    s->SetLoop(false);
    // At most one round of 0.2 s was left when the loop was switched off, so 0.25 s is enough
    // wherever the playhead stood.
    h.StepSeconds(0.25);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(HeadlessAudio, PauseHoldsThePlaceAndUnPauseGoesOn) {
    AudioSource* s = MakeSource(1.0);
    s->Play();
    h.StepSeconds(0.5);
    s->Pause();
    // A source paused by its own Pause reports that it is not playing although it keeps its place.
    // The listener pause and the application pause differ: under them isPlaying stays true.
    EXPECT_FALSE(s->isPlaying());
    const float held = s->time();
    // Three times the clip's length, so a voice that went on running unseen would have ended and
    // UnPause could not revive it.
    h.StepSeconds(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), held);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.45);
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());

    // Play on a paused source starts over.
    s->Play();
    // Moves the playhead off zero, so that starting over can be told from resuming at 0.2.
    h.StepSeconds(0.2);
    s->Pause();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.0f, 1e-6);
}

TEST_F(HeadlessAudio, TheListenerPauseHoldsSourcesThatStillCountAsPlaying) {
    AudioSource* music = MakeSource(1.0);
    AudioSource* menu = MakeSource(1.0);
    menu->SetIgnoreListenerPause(true);
    music->Play();
    menu->Play();
    h.Step(1);
    AudioListener::SetPause(true);
    // Longer than either clip: the exempt source runs to its end while the other stays one frame
    // in, with nearly its whole second still to play.
    h.StepSeconds(2);
    EXPECT_TRUE(music->isPlaying());  // a pooled source is not handed back while the game is paused
    EXPECT_FALSE(menu->isPlaying());
    AudioListener::SetPause(false);
    h.StepSeconds(0.9);
    EXPECT_TRUE(music->isPlaying());
    h.StepSeconds(0.2);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(HeadlessAudio, SourcesFollowRealTimeUnlessToldToFollowTheTimeScale) {
    AudioSource* normal = MakeSource(1.0);
    AudioSource* slowed = MakeSource(1.0);
    slowed->SetFollowTimeScale(true);
    normal->Play();
    slowed->Play();
    Time::SetTimeScale(0.25f);
    // Real time passes the one-second end, while the scaled source gets 1.1 * 0.25 = 0.275 s.
    h.StepSeconds(1.1);
    EXPECT_FALSE(normal->isPlaying());
    EXPECT_TRUE(slowed->isPlaying());
    EXPECT_NEAR(slowed->time(), 0.275f, 0.02f);
    // The scale is set through a static call, not on the harness, so the test puts it back itself.
    Time::SetTimeScale(1.0f);
}

TEST_F(HeadlessAudio, AnAppInTheBackgroundHoldsItsSounds) {
    AudioSource* s = MakeSource(1.0);
    s->Play();
    h.StepSeconds(0.5);
    h.engine().NotifyApplicationPause(true);
    // Five times the clip's length. The source still counts as playing, and the half second it had
    // left is still there afterwards.
    h.StepSeconds(5);
    EXPECT_TRUE(s->isPlaying());
    h.engine().NotifyApplicationPause(false);
    h.StepSeconds(0.45);
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(HeadlessAudio, DeactivationStopsAndPlayOnAwakePlaysOnEveryActivation) {
    AudioSource* s = MakeSource(1.0, /*playOnAwake=*/true);
    GameObject* go = s->gameObject();
    // The flag was set on an object that was already active; this round trip gives the source an
    // activation that sees it.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.5);
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Deactivation ends the voice instead of pausing it, so playback restarts at 0 and not at 0.5.
    EXPECT_NEAR(s->time(), 0.0f, 1e-6);

    s->SetEnabled(false);
    // Cleared so that the warning found below must come from the Play that follows.
    h.log().Clear();
    s->Play();  // a disabled source does not play, and says so
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "disabled or its object inactive"));
}

TEST_F(HeadlessAudio, OneShotsOverlapAndLeaveTheClipAlone) {
    AudioSource* s = MakeSource(1.0);
    AudioClip* shot = AudioClip::Create("shot", Silence(0.3));
    AudioClip* own = s->clip();
    s->PlayOneShot(shot, 0.5f);
    h.StepSeconds(0.1);
    s->PlayOneShot(shot);
    EXPECT_EQ(s->clip(), own);
    EXPECT_TRUE(s->isPlaying());
    // The shots cover 0 to 0.3 s and 0.1 to 0.4 s. At 0.35 s the first is over and the second is
    // not; at 0.45 s both are.
    h.StepSeconds(0.25);
    EXPECT_TRUE(s->isPlaying());  // the second one is still going
    h.StepSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());

    s->PlayOneShot(shot);
    // Stop ends one-shots as well as the source's own clip.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "PlayOneShot: the clip is null"));
}

TEST_F(HeadlessAudio, ClipChangesAndDestroyedClipsAreSafe) {
    AudioSource* s = MakeSource(1.0);
    s->Play();
    s->SetClip(AudioClip::Create("other", Silence(0.1)));
    // Assigning another clip stops the current voice; the new clip waits for its own Play.
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    Object::DestroyImmediate(s->clip());  // the voice keeps its samples until it is done
    EXPECT_EQ(s->clip(), nullptr);
    h.StepSeconds(0.2);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // no clip: nothing
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(HeadlessAudio, WhenLoopsTakeEveryVoiceANewSoundIsReported) {
    // Fills every voice with a loop. A loop is never taken over, so the next Play finds no room
    // and has to say so in the log.
    for (int i = 0; i < kMaxVoices; ++i) {
        AudioSource* s = MakeSource(1.0);
        s->SetLoop(true);
        s->Play();
    }
    AudioSource* late = MakeSource(1.0);
    late->Play();
    EXPECT_FALSE(late->isPlaying());
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "every voice is taken by a looping sound"));
}

TEST_F(HeadlessAudio, SettingsSurviveCloning) {
    AudioSource* s = MakeSource(1.0);
    s->SetVolume(0.25f);
    s->SetPitch(1.5f);
    s->SetLoop(true);
    s->SetSpatialBlend(1.0f);
    s->SetIgnoreListenerPause(true);
    s->SetFollowTimeScale(true);
    AudioSource* c = Instantiate(s);
    ASSERT_NE(c, nullptr);
    // Pointer equality: the clone shares the clip asset instead of copying it.
    EXPECT_EQ(c->clip(), s->clip());
    EXPECT_EQ(c->volume(), 0.25f);
    EXPECT_EQ(c->pitch(), 1.5f);
    EXPECT_TRUE(c->loop());
    EXPECT_FALSE(c->playOnAwake());
    EXPECT_EQ(c->spatialBlend(), 1.0f);
    EXPECT_TRUE(c->ignoreListenerPause());
    EXPECT_TRUE(c->followTimeScale());
}

TEST_F(HeadlessAudio, SettersKeepValuesInRange) {
    AudioSource* s = MakeSource(1.0);
    // Out-of-range values are clamped to the nearest limit: volume 3 becomes 1, pitch -2 becomes 0
    // and pan 9 becomes 1.
    s->SetVolume(3);
    s->SetPitch(-2);
    s->SetPanStereo(9);
    EXPECT_EQ(s->volume(), 1.0f);
    EXPECT_EQ(s->pitch(), 0.0f);
    EXPECT_EQ(s->panStereo(), 1.0f);
    s->Play();
    h.StepSeconds(3);
    EXPECT_TRUE(s->isPlaying());  // pitch 0 holds the sound
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

// Clips load by path from .wav files and .json recipes; bad files are reported, not fatal.
struct AudioResources : ::testing::Test {
    // Temporary folder made anew for each test; TearDown removes it.
    std::string assets = test::MakeTempDir("ls-audio-assets-");
    // Held by pointer because the engine must start after SetUp has written the files and must go
    // before the folder is deleted.
    std::unique_ptr<Harness> h;

    void SetUp() override {
        const auto dir = std::filesystem::path(assets) / "resources/Sound";
        std::filesystem::create_directories(dir);
        // Stereo at 44100 Hz, so loading it has to resample and has to keep both channels.
        const std::vector<uint8_t> wav = EncodeWav16(Silence(0.5, 44100, 2));
        std::ofstream(dir / "stereo.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), long(wav.size()));
        // Starts with a RIFF and WAVE signature but has no fmt chunk, so the decoder gets past the
        // signature before it fails.
        std::ofstream(dir / "broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
        std::ofstream(dir / "blip.json") << kBlipRecipe;
        // The misspelt "frequncy" is deliberate: an unknown field must be an error, not be
        // ignored.
        std::ofstream(dir / "typo.json")
            << R"({"duration": 0.25, "layers": [{"wave": "sine", "frequncy": 440}]})";
        h = std::make_unique<Harness>(
            test::HarnessOptions{.assetsDir = assets, .install = [](Engine& e) { InstallAudio(e, true); }});
    }
    void TearDown() override {
        // The engine goes first, so it never runs with its asset folder already gone.
        h.reset();
        test::RemoveDir(assets);
        Application::SetDataPath("");
    }
};

TEST_F(AudioResources, LoadsWavFilesAndRecipesByPath) {
    AudioClip* wav = Resources::Load<AudioClip>("Sound/stereo");
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->channels(), 2);
    EXPECT_EQ(wav->frequency(), kMixerSampleRate);
    EXPECT_NEAR(wav->length(), 0.5f, 1e-4f);
    // samples() counts frames, not single values: 0.5 s at 48000 Hz is 24000 for this stereo clip
    // too.
    EXPECT_EQ(wav->samples(), 24000);
    // The extension is optional, and both spellings return the same clip object rather than a
    // second copy.
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/stereo.wav"), wav);

    AudioClip* blip = Resources::Load<AudioClip>("Sound/blip");
    ASSERT_NE(blip, nullptr);
    EXPECT_NEAR(blip->length(), 0.25f, 1e-4f);
    EXPECT_EQ(blip->channels(), 1);
    std::vector<float> data(100);
    // Ten samples are left from this offset, so the read succeeds and the other 90 entries become
    // zeros. An offset beyond the end is refused instead.
    EXPECT_TRUE(blip->GetData(data, blip->samples() - 10));
    EXPECT_EQ(data[50], 0.0f);  // past the end: zeros
    EXPECT_FALSE(blip->GetData(data, blip->samples() + 1));
    EXPECT_TRUE(h->log().Errors().empty());
}

// Headless, nobody hears a recipe: it plays for its length as silence and is synthesised only
// when its samples are read, the same samples as ever.
TEST_F(AudioResources, ARecipePlayedHeadlessKeepsItsLengthAndIsSynthesisedOnlyWhenRead) {
    AudioClip* blip = Resources::Load<AudioClip>("Sound/blip");
    ASSERT_NE(blip, nullptr);
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(blip);
    source->Play();
    const auto played = blip->PcmToPlay(/*heard=*/false);
    EXPECT_EQ(played->frames(), size_t(blip->samples()));
    EXPECT_TRUE(played->samples.empty()) << "a stand-in holds no zeros for its length";
    h->StepSeconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    h->StepSeconds(0.1);
    EXPECT_FALSE(source->isPlaying()) << "ends with the recipe's 0.25 s";

    std::string error;
    const auto recipe = SoundRecipe::Parse(kBlipRecipe, "blip.json", &error);
    ASSERT_TRUE(recipe) << error;
    const PcmBuffer expected = Synthesize(*recipe, kMixerSampleRate);
    // Exact equality of floats, so synthesis has to give identical output on every run for the
    // same recipe and rate.
    EXPECT_EQ(blip->pcm()->samples, expected.samples);
    EXPECT_EQ(blip->PcmToPlay(false), blip->pcm()) << "once made, the samples are what plays";
}

TEST_F(AudioResources, BadFilesAreReportedWithTheirPath) {
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/broken"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/typo"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/missing"), nullptr);
    const auto errors = h->log().Errors();
    // Three loads fail but two errors are logged: a path with no file returns null quietly, while
    // a file that exists and cannot be read is reported. The errors come in the order of the
    // loads.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("broken.wav: no fmt chunk"));
    EXPECT_THAT(errors[1], ::testing::HasSubstr("typo.json: layers[0].frequncy: unknown field"));
}

TEST(AudioTestSounds, TheTestRecipesLoadFromTheProjectAssets) {
    Harness h({.install = [](Engine& e) { InstallAudio(e, true); }});
    // Paths are given without an extension, as game code would write them. The empty error log
    // checked at the end covers all three loads.
    for (const char* name : {"click", "whoosh", "hit"}) {
        AudioClip* c = Resources::Load<AudioClip>(std::string("Sound/Test/") + name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->length(), 0.0f) << name;
    }
    EXPECT_TRUE(h.log().Errors().empty());
}

}  // namespace
}  // namespace engine
