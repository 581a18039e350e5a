/*
 * Runs AudioServer on a NullAudioBackend, so voices move when the tests advance the clocks by hand
 * rather than in real time. Tests start voices with Play, step time through the fixture's Run, and
 * then read IsAlive and Time through the returned handles. Expected times are simple arithmetic on
 * clip length, pitch and time scale. Checks sit a little before and a little after the moment a
 * voice should end, so whole frames are fine enough.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioServer.h"
#include "engine/audio/backend/null/NullAudioBackend.h"

namespace engine {
namespace {

std::shared_ptr<const PcmBuffer> Clip(double seconds, int rate = kMixerSampleRate) {
    auto p = std::make_shared<PcmBuffer>();
    p->sampleRate = rate;
    p->samples.assign(size_t(seconds * rate), 0.25f);
    return p;
}

struct Headless : ::testing::Test {
    // Shared by every case inside one test, so voices left alive by an earlier step would still
    // hold their slots.
    AudioServer server{std::make_unique<NullAudioBackend>()};
    // Frames of 1/60 s on both clocks, as the harness runs them.
    void Run(double seconds, double timeScale = 1.0) {
        // Advance takes the real step first and the scaled step second. Rounding the frame count
        // keeps a product such as 0.45 * 60 at 27 frames even if floating point lands just below
        // it.
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i) server.Advance(1.0 / 60, timeScale / 60);
        server.Flush();
    }
};

TEST_F(Headless, AVoiceFinishesWhenItsClipWouldHaveEndedAtItsPitch) {
    const struct {
        float pitch;
        double endsAfter;
    } cases[] = {{1.0f, 1.0}, {2.0f, 0.5}, {0.5f, 2.0}};
    for (const auto& c : cases) {
        const VoiceHandle v = server.Play(Clip(1.0), {.pitch = c.pitch});
        ASSERT_TRUE(v);
        EXPECT_TRUE(server.IsAlive(v));
        Run(c.endsAfter - 0.05);
        EXPECT_TRUE(server.IsAlive(v)) << c.pitch;
        // Time counts seconds of the clip, not seconds elapsed: at pitch 2, 0.45 s of running puts
        // the playhead at 0.9.
        EXPECT_NEAR(server.Time(v), (c.endsAfter - 0.05) * c.pitch, 1e-6) << c.pitch;
        Run(0.1);
        EXPECT_FALSE(server.IsAlive(v)) << c.pitch;
        EXPECT_EQ(server.aliveVoices(), 0);
    }
}

TEST_F(Headless, ClipsAtOtherRatesKeepTheirLength) {
    // 11025 frames at 22050 Hz. Had they been taken as frames at the mixer's rate, the voice would
    // be gone before the first check.
    const VoiceHandle v = server.Play(Clip(0.5, 22050), {});
    Run(0.45);
    EXPECT_TRUE(server.IsAlive(v));
    EXPECT_NEAR(server.Time(v), 0.45, 1e-6);
    Run(0.1);
    EXPECT_FALSE(server.IsAlive(v));
}

TEST_F(Headless, ALoopingVoiceKeepsPlaying) {
    const VoiceHandle v = server.Play(Clip(0.25), {.loop = true});
    // Forty full rounds take 10.0 s, which leaves the playhead 0.1 s into the next.
    Run(10.1);
    EXPECT_TRUE(server.IsAlive(v));
    EXPECT_NEAR(server.Time(v), 0.1, 1e-6);
    // Turning the loop off lets it finish its current round.
    server.Update(v, {.loop = false});
    // The playhead goes from 0.1 to 0.2, still inside the 0.25 s clip; the next 0.1 s crosses its
    // end.
    Run(0.1);
    EXPECT_TRUE(server.IsAlive(v));
    Run(0.1);
    EXPECT_FALSE(server.IsAlive(v));
}

TEST_F(Headless, PausedVoicesHoldTheirPlaceAndStayAlive) {
    const VoiceHandle v = server.Play(Clip(1.0), {});
    Run(0.5);
    server.SetPaused(v, true);
    Run(5);
    EXPECT_TRUE(server.IsAlive(v));
    EXPECT_NEAR(server.Time(v), 0.5, 1e-6);
    server.SetPaused(v, false);
    Run(0.45);
    EXPECT_TRUE(server.IsAlive(v));
    Run(0.1);
    EXPECT_FALSE(server.IsAlive(v));
}

TEST_F(Headless, ListenerPauseAndTimeScale) {
    const VoiceHandle normal = server.Play(Clip(1.0), {});
    const VoiceHandle menu = server.Play(Clip(1.0), {.ignoreListenerPause = true});
    const VoiceHandle slowed = server.Play(Clip(1.0), {.followTimeScale = true});
    server.SetListener(1.0f, true);
    // Real time moves 0.5 s and scaled time 0.1 s. While the listener is paused just the exempt
    // voice moves, so the scaled one gains nothing here and reaches 0.1 in the second run.
    Run(0.5, 0.2);
    EXPECT_NEAR(server.Time(normal), 0.0, 1e-9);
    EXPECT_NEAR(server.Time(menu), 0.5, 1e-6);
    EXPECT_NEAR(server.Time(slowed), 0.0, 1e-9);
    server.SetListener(1.0f, false);
    Run(0.5, 0.2);
    EXPECT_NEAR(server.Time(normal), 0.5, 1e-6);
    EXPECT_NEAR(server.Time(slowed), 0.1, 1e-6);
}

TEST_F(Headless, StopEndsAVoiceAndItsHandleGoesStale) {
    const VoiceHandle a = server.Play(Clip(1.0), {});
    server.Stop(a);
    EXPECT_FALSE(server.IsAlive(a));
    const VoiceHandle b = server.Play(Clip(1.0), {});
    EXPECT_EQ(b.slot, a.slot);  // the slot is reused …
    server.Stop(a);             // … and the old handle cannot touch the new voice
    server.SetPaused(a, true);
    Run(0.5);
    EXPECT_TRUE(server.IsAlive(b));
    EXPECT_NEAR(server.Time(b), 0.5, 1e-6);
    // A stale handle reads as time 0, not as the position of the voice now in that slot.
    EXPECT_EQ(server.Time(a), 0.0);
}

TEST_F(Headless, SeekMovesThePlayhead) {
    // The third argument is the start position in clip seconds.
    const VoiceHandle v = server.Play(Clip(1.0), {}, 0.25);
    EXPECT_NEAR(server.Time(v), 0.25, 1e-9);
    server.Seek(v, 0.9);
    Run(0.05);
    EXPECT_NEAR(server.Time(v), 0.95, 1e-6);
    Run(0.1);
    EXPECT_FALSE(server.IsAlive(v));
}

TEST_F(Headless, WhenAllVoicesAreBusyTheOldestOneShotMakesRoom) {
    std::vector<VoiceHandle> v;
    // Just the first voice loops, so the oldest voice is not the one to be replaced; slot 1 holds
    // the oldest candidate.
    for (int i = 0; i < kMaxVoices; ++i) v.push_back(server.Play(Clip(5.0), {.loop = i == 0}));
    const VoiceHandle extra = server.Play(Clip(5.0), {});
    ASSERT_TRUE(extra);
    EXPECT_TRUE(server.IsAlive(v[0]));   // a loop is never taken over
    EXPECT_FALSE(server.IsAlive(v[1]));  // the oldest one-shot was
    EXPECT_EQ(extra.slot, v[1].slot);
    EXPECT_EQ(server.stolenVoices(), 1);

    AudioServer loops(std::make_unique<NullAudioBackend>());
    for (int i = 0; i < kMaxVoices; ++i) loops.Play(Clip(1.0), {.loop = true});
    // With nothing but loops there is no voice to take over, and Play returns a handle that tests
    // false.
    EXPECT_FALSE(loops.Play(Clip(1.0), {}));
}

TEST_F(Headless, ClipsAreReleasedOnceNoVoicePlaysThem) {
    auto clip = Clip(0.1);
    const VoiceHandle a = server.Play(clip, {});
    const VoiceHandle b = server.Play(clip, {});
    // One reference is the test's own and one belongs to each voice.
    EXPECT_EQ(clip.use_count(), 3);
    server.Stop(a);
    // The count is read after a Flush, as the server lets go of a stopped voice's clip there at
    // the latest.
    server.Flush();
    EXPECT_EQ(clip.use_count(), 2);
    Run(0.2);
    EXPECT_FALSE(server.IsAlive(b));
    EXPECT_EQ(clip.use_count(), 1);
    EXPECT_EQ(server.retainedClips(), 0u);
    EXPECT_FALSE(server.Play(nullptr, {}));
}

}  // namespace
}  // namespace engine
