/*
 * Drives the Mixer by itself, with no server or backend around it. Tests build MixerCommands,
 * apply them, and either Render interleaved stereo into a buffer or Advance the clocks without
 * producing sound; then they read samples and the Status of a slot. A command names its voice by
 * slot and generation, which is how one meant for an earlier voice in the slot is told apart. Most
 * clips hold a constant value, so an output sample shows the gain directly.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"
#include "engine/audio/PcmBuffer.h"

namespace engine {
namespace {

constexpr int kRate = kMixerSampleRate;

// The right value is used just for two channels. A mono clip ignores it.
PcmBuffer Constant(float value, size_t frames, int channels = 1, float right = 0.0f) {
    PcmBuffer p;
    p.channels = channels;
    p.sampleRate = kRate;
    for (size_t i = 0; i < frames; ++i) {
        p.samples.push_back(value);
        if (channels == 2) p.samples.push_back(right);
    }
    return p;
}

struct MixerFixture : ::testing::Test {
    Mixer mixer;
    // Goes up by one per command and is never reset within a test, even when the mixer is
    // replaced, so later commands carry higher numbers.
    uint64_t seq = 0;
    std::vector<float> out;

    MixerCommand Cmd(MixerCommand::Type type, int slot = 0, uint32_t generation = 1) {
        MixerCommand c;
        c.type = type;
        c.slot = uint16_t(slot);
        c.generation = generation;
        c.seq = ++seq;
        return c;
    }
    // The command holds a plain pointer to the clip, so the clip must outlive the voice. Pass a
    // named buffer, never a temporary.
    void Start(const PcmBuffer& clip, VoiceParams params = {}, int slot = 0, uint32_t generation = 1) {
        MixerCommand c = Cmd(MixerCommand::Type::Start, slot, generation);
        c.clip = &clip;
        c.params = params;
        mixer.Apply(c);
    }
    // Replaces the previous output, so L and R count frames from the start of the latest Render
    // and not from the start of the voice.
    void Render(int frames) {
        out.assign(size_t(frames) * 2, 0.0f);
        mixer.Render(out.data(), frames);
    }
    float L(int i) const { return out[size_t(i) * 2]; }
    float R(int i) const { return out[size_t(i) * 2 + 1]; }
};

TEST_F(MixerFixture, VolumePanMuteAndListenerVolume) {
    const PcmBuffer mono = Constant(0.5f, 10000);
    const PcmBuffer stereo = Constant(0.5f, 10000, 2, -0.25f);
    // Pan turns down the far side and leaves the near one alone: a mono 0.5 at pan 0.5 gives 0.25
    // left and 0.5 right. For stereo at pan 1 the left channel vanishes and is not folded into the
    // right, which stays at -0.25.
    const struct {
        const PcmBuffer* clip;
        float volume, pan;
        bool mute;
        float listener;
        float left, right;
    } cases[] = {
        {&mono, 1, 0, false, 1, 0.5f, 0.5f},     {&mono, 0.5f, 0, false, 1, 0.25f, 0.25f},
        {&mono, 1, 0.5f, false, 1, 0.25f, 0.5f}, {&mono, 1, -1, false, 1, 0.5f, 0.0f},
        {&mono, 1, 0, true, 1, 0.0f, 0.0f},      {&mono, 1, 0, false, 0.5f, 0.25f, 0.25f},
        {&stereo, 1, 0, false, 1, 0.5f, -0.25f}, {&stereo, 1, 1, false, 1, 0.0f, -0.25f},
    };
    for (const auto& c : cases) {
        // A new mixer per case, so neither the voice nor the listener volume of the previous case
        // carries over.
        Mixer fresh;
        mixer = fresh;
        MixerCommand l = Cmd(MixerCommand::Type::Listener);
        l.listenerVolume = c.listener;
        mixer.Apply(l);
        Start(*c.clip, {.volume = c.volume, .pan = c.pan, .mute = c.mute});
        Render(512);
        // Frame 0 already has the full gain: a voice starts at its volume instead of ramping up to
        // it.
        EXPECT_FLOAT_EQ(L(0), c.left) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(R(511), c.right) << c.volume << " " << c.pan;
    }
}

TEST_F(MixerFixture, AVoiceEndsWithItsClipAtItsPitch) {
    const PcmBuffer clip = Constant(0.1f, 4800);
    for (float pitch : {0.5f, 1.0f, 2.0f, 3.0f}) {
        Mixer fresh;
        mixer = fresh;
        Start(clip, {.pitch = pitch});
        // Output frames needed to use up the clip: 9600 at pitch 0.5, 1600 at pitch 3. One frame
        // fewer must leave the voice alive and still sounding.
        const int frames = int(std::ceil(4800 / pitch));
        Render(frames - 1);
        EXPECT_TRUE(mixer.Status(0).alive) << pitch;
        EXPECT_NE(L(frames - 2), 0.0f) << pitch;
        Render(8);
        EXPECT_FALSE(mixer.Status(0).alive) << pitch;
        EXPECT_EQ(L(1), 0.0f) << pitch;
    }
}

// Where nobody hears a clip it is played from a stand-in that has a length and no samples.
TEST_F(MixerFixture, AStandInWithoutSamplesIsSilentForItsLength) {
    PcmBuffer standIn;
    standIn.sampleRate = kRate;
    // The length comes from this field alone, as the sample vector stays empty; the mixer must not
    // index into it.
    standIn.silentFrames = 4800;
    for (bool loop : {false, true}) {
        Mixer fresh;
        mixer = fresh;
        Start(standIn, {.loop = loop});
        Render(4799);
        EXPECT_TRUE(mixer.Status(0).alive) << loop;
        EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f) << loop;
        EXPECT_EQ(*std::min_element(out.begin(), out.end()), 0.0f) << loop;
        Render(8);
        EXPECT_EQ(mixer.Status(0).alive, loop) << "ends with its length unless it loops";
        // After 4807 frames a loop has wrapped to 7, while a one-shot stops at its length of 4800
        // and does not run past it.
        EXPECT_DOUBLE_EQ(mixer.Status(0).position, loop ? 7.0 : 4800.0) << loop;
    }
}

TEST_F(MixerFixture, LoopingWrapsAndInterpolatesAcrossTheSeam) {
    PcmBuffer ramp;
    ramp.sampleRate = kRate;
    for (int i = 0; i < 100; ++i) ramp.samples.push_back(float(i) / 100.0f);
    Start(ramp, {.pitch = 0.5f, .loop = true});
    Render(250);  // 125 clip frames: once round and 25 in
    EXPECT_TRUE(mixer.Status(0).alive);
    EXPECT_DOUBLE_EQ(mixer.Status(0).position, 25.0);
    // Half-way between the last frame and the first.
    EXPECT_FLOAT_EQ(L(199), (0.99f + 0.0f) / 2);
}

TEST_F(MixerFixture, PauseHoldsThePlaceAndTheListenerPauseHoldsAllButExemptVoices) {
    const PcmBuffer clip = Constant(0.5f, 48000);
    Start(clip, {}, 0, 1);
    Start(clip, {.ignoreListenerPause = true}, 1, 1);
    Render(1000);
    mixer.Apply(Cmd(MixerCommand::Type::Pause, 0, 1));
    Render(1000);             // fades out
    EXPECT_EQ(L(999), 0.5f);  // only voice 1 is heard
    // Taken after the fade has been rendered, so the next block can be compared exactly.
    const double held = mixer.Status(0).position;
    Render(1000);
    EXPECT_EQ(mixer.Status(0).position, held);
    EXPECT_TRUE(mixer.Status(0).alive);
    mixer.Apply(Cmd(MixerCommand::Type::Resume, 0, 1));
    Render(1000);
    EXPECT_EQ(mixer.Status(0).position, held + 1000);

    MixerCommand l = Cmd(MixerCommand::Type::Listener);
    l.listenerPaused = true;
    mixer.Apply(l);
    // This block takes up the fade into the listener pause. Positions are compared over the one
    // after it.
    Render(1000);
    const double v0 = mixer.Status(0).position, v1 = mixer.Status(1).position;
    Render(1000);
    EXPECT_EQ(mixer.Status(0).position, v0);
    EXPECT_EQ(mixer.Status(1).position, v1 + 1000);
    EXPECT_FLOAT_EQ(L(500), 0.5f);
}

TEST_F(MixerFixture, StopsAndVolumeChangesRampInsteadOfClicking) {
    const PcmBuffer clip = Constant(1.0f, 48000);
    Start(clip, {.volume = 0.0f});
    Render(512);
    MixerCommand u = Cmd(MixerCommand::Type::Update);
    u.params.volume = 1.0f;
    mixer.Apply(u);
    Render(512);
    // The new volume is approached gradually: almost nothing at frame 0, about half at frame 128,
    // and exactly full by the end of the block.
    EXPECT_LT(L(0), 0.01f);
    EXPECT_GT(L(128), 0.4f);
    EXPECT_LT(L(128), 0.6f);
    EXPECT_EQ(L(511), 1.0f);

    mixer.Apply(Cmd(MixerCommand::Type::Stop));
    EXPECT_FALSE(mixer.Status(0).alive);  // stopped at once for the game
    Render(512);
    EXPECT_GT(L(0), 0.99f);  // but the sound fades over a few milliseconds
    // 300 frames are 6.25 ms at 48 kHz, by which time the fade must have reached exact silence.
    EXPECT_EQ(L(300), 0.0f);
    EXPECT_EQ(mixer.aliveVoices(), 0);
}

TEST_F(MixerFixture, CommandsForAnOldGenerationAreIgnored) {
    const PcmBuffer clip = Constant(0.5f, 48000);
    Start(clip, {}, 3, 7);
    // Generation 6 is one behind the voice in slot 3. A position of exactly 100 afterwards shows
    // that neither the stop nor the pause took hold.
    mixer.Apply(Cmd(MixerCommand::Type::Stop, 3, 6));
    mixer.Apply(Cmd(MixerCommand::Type::Pause, 3, 6));
    Render(100);
    EXPECT_TRUE(mixer.Status(3).alive);
    EXPECT_EQ(mixer.Status(3).generation, 7u);
    EXPECT_EQ(mixer.Status(3).position, 100.0);
}

TEST_F(MixerFixture, RenderAndAdvanceAgreeOnWhereVoicesAre) {
    const PcmBuffer clip = Constant(0.5f, 48000);
    Mixer rendered, advanced;
    for (Mixer* m : {&rendered, &advanced}) {
        // Render works out scaled time from this command, while Advance is handed both steps;
        // 0.125 is 0.5 * 0.25, so the two mixers see the same clocks.
        MixerCommand t = Cmd(MixerCommand::Type::TimeScale);
        t.timeScale = 0.25f;
        m->Apply(t);
        const VoiceParams params[] = {
            {.pitch = 1.5f}, {.pitch = 0.75f, .loop = true}, {.pitch = 2.0f, .followTimeScale = true}};
        for (int i = 0; i < 3; ++i) {
            MixerCommand c = Cmd(MixerCommand::Type::Start, i, 1);
            c.clip = &clip;
            c.params = params[i];
            m->Apply(c);
        }
    }
    // Half a second of real time; the time-scaled voice sees an eighth.
    out.assign(24000 * 2, 0.0f);
    rendered.Render(out.data(), 24000);
    advanced.Advance(0.5, 0.125);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rendered.Status(i).alive, advanced.Status(i).alive) << i;
        EXPECT_NEAR(rendered.Status(i).position, advanced.Status(i).position, 1e-6) << i;
    }
    // In 24000 output frames pitch 1.5 covers 36000 clip frames and pitch 0.75 covers 18000. The
    // scaled voice covers 24000 * 0.25 * 2 = 12000.
    EXPECT_DOUBLE_EQ(advanced.Status(0).position, 36000.0);
    EXPECT_DOUBLE_EQ(advanced.Status(1).position, 18000.0);
    EXPECT_DOUBLE_EQ(advanced.Status(2).position, 12000.0);
    rendered.Render(out.data(), 24000);
    advanced.Advance(0.5, 0.125);
    // Another half second would take voice 0 to 72000, beyond its 48000 frames, so both paths must
    // end it.
    EXPECT_FALSE(advanced.Status(0).alive);
    EXPECT_FALSE(rendered.Status(0).alive);
}

TEST_F(MixerFixture, EmptyClipsEndAtOnceEvenWhenLooping) {
    const PcmBuffer empty = Constant(0.0f, 0);
    // A loop of length zero has no position to wrap to, so the voice has to end instead of going
    // round for ever. Generation 2 below repeats this through Advance.
    Start(empty, {.loop = true});
    Render(10);
    EXPECT_FALSE(mixer.Status(0).alive);
    Start(empty, {.loop = true}, 0, 2);
    mixer.Advance(1, 1);
    EXPECT_FALSE(mixer.Status(0).alive);
}

TEST_F(MixerFixture, OutputIsClippedToFullScale) {
    const PcmBuffer loud = Constant(0.9f, 1000);
    // Four voices at 0.9 add up to 3.6, which the output limits to 1.0.
    for (int i = 0; i < 4; ++i) Start(loud, {}, i, 1);
    Render(100);
    EXPECT_EQ(L(50), 1.0f);
}

}  // namespace
}  // namespace engine
