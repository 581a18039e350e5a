// The recorder writes what the frame loop was handed so that the script reader plays it back
// on the same frames, leaving out what the Input state ignores anyway.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInstall.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/ScriptedInputRecorder.h"
#include "harness/Harness.h"

namespace engine {
namespace {

using E = InputEvent;

struct Queued {
    int frame;  // the frame that begins after the event was queued
    InputEvent event;
    bool kept;
};

std::vector<ScriptedInput::Entry> Replayed(const ScriptedInputRecorder& r) {
    std::string error;
    auto script = ScriptedInput::Parse(r.ToJson(), "recording", &error);
    EXPECT_TRUE(script) << error;
    return script ? script->entries() : std::vector<ScriptedInput::Entry>{};
}

TEST(ScriptedInputRecorder, EveryKindOfEventReadsBackOnItsFrame) {
    const std::vector<Queued> cases = {
        {1, E::MouseMove({10.5f, 20.25f}), true},
        {1, E::MouseDown(0, {10.5f, 20.25f}), true},
        {2, E::MouseMove({33.125f, 41}), true},
        {3, E::MouseUp(0, {33.125f, 41}), true},
        {3, E::MouseDown(2, {1, 2}), true},
        {4, E::MouseWheel({0, -1.5f}), true},
        {5, E::TouchDown(3, {100, 200}), true},
        {5, E::TouchMove(3, {101.75f, 202}), true},
        {6, E::TouchUp(3, {102, 203}), true},
        {7, E::TouchDown(1, {5, 5}), true},
        {7, E::TouchCancel(1, {6, 6}), true},
        {8, E::KeyDown(KeyCode::T), true},
        {9, E::KeyUp(KeyCode::T), true},
        {10, E::KeyDown(KeyCode::Escape), true},
        {10, E::FocusLost(), true},
    };
    ScriptedInputRecorder r;
    int frame = 0;
    for (const Queued& q : cases) {
        while (frame < q.frame) r.BeginFrame(++frame);
        r.Queue(q.event);
    }
    const auto entries = Replayed(r);
    ASSERT_EQ(entries.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Queued during a frame, an event is first seen by the next one.
        EXPECT_EQ(entries[i].frame, cases[i].frame + 1);
        EXPECT_EQ(entries[i].event, cases[i].event);
    }
}

TEST(ScriptedInputRecorder, EventsTheInputStateIgnoresAreLeftOutSoTheFileStaysReadable) {
    const std::vector<Queued> cases = {
        {1, E::MouseUp(0, {1, 1}), false},       // released outside the window's knowledge
        {1, E::MouseDown(1, {1, 1}), true},      //
        {2, E::MouseDown(1, {1, 1}), false},     // pressed twice
        {2, E::KeyDown(KeyCode::Space), true},   //
        {3, E::KeyDown(KeyCode::Space), false},  // the keyboard's auto-repeat
        {3, E::TouchMove(4, {9, 9}), false},     // a finger that never touched
        {4, E::TouchDown(40, {9, 9}), false},    // beyond the fingers a script can name
        {4, E::TouchUp(40, {9, 9}), false},      //
        {5, E::FocusLost(), true},               // releases everything
        {6, E::KeyUp(KeyCode::Space), false},    //
        {6, E::MouseUp(1, {1, 1}), false},       //
    };
    ScriptedInputRecorder r;
    std::vector<InputEvent> kept;
    int frame = 0;
    for (const Queued& q : cases) {
        while (frame < q.frame) r.BeginFrame(++frame);
        r.Queue(q.event);
        if (q.kept) kept.push_back(q.event);
    }
    r.BeginFrame(++frame);
    const auto entries = Replayed(r);
    ASSERT_EQ(entries.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(entries[i].event, kept[i]) << i;
}

TEST(ScriptedInputRecorder, TheInputSystemWritesTheRecordingWhenTheEngineEnds) {
    const std::string dir = test::MakeTempDir();
    const std::string path = dir + "/run.json";
    {
        test::HarnessOptions o;
        o.install = [&](Engine& e) { InstallInput(e, {.recordPath = path}); };
        test::Harness h(o);
        h.Step(2);
        Input::QueueEvent(E::TouchDown(0, {50, 60}));
        h.Step(1);
        Input::QueueEvent(E::TouchUp(0, {70, 80}));
        h.Step(1);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    std::string error;
    auto script = ScriptedInput::Load(path, &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->entries().size(), 2u);
    EXPECT_EQ(script->entries()[0].frame, 3);
    EXPECT_EQ(script->entries()[1].event, E::TouchUp(0, {70, 80}));
    // A run of fixed steps replays at its own step: no frame times in the file.
    EXPECT_TRUE(script->clock().empty());
    test::RemoveDir(dir);
}

// The clock as the game saw it in one frame.
struct FrameTime {
    double realtime;
    float unscaledDelta, delta;
    double time;
    bool operator==(const FrameTime&) const = default;
};

std::vector<FrameTime> StepAndWatch(test::Harness& h, int frames, bool wait) {
    std::vector<FrameTime> seen;
    for (int i = 0; i < frames; ++i) {
        // Uneven frames, as a window under load has them.
        if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(2 + 3 * (i % 3)));
        if (i == 2) Input::QueueEvent(E::TouchDown(0, {10, 20}));
        if (i == 4) Input::QueueEvent(E::TouchUp(0, {30, 40}));
        h.Step(1);
        seen.push_back({Time::realtimeSinceStartupAsDouble(), Time::unscaledDeltaTime(), Time::deltaTime(),
                        Time::timeAsDouble()});
    }
    return seen;
}

// A window's game follows the wall clock; its recording, replayed headless (a simulated clock)
// or in a window again, must give the game the same frame times, or the same input makes a
// different battle.
TEST(ScriptedInputRecorder, AWallClockRunReplaysAtItsOwnFrameTimes) {
    const std::string dir = test::MakeTempDir();
    const std::string played = dir + "/played.json", replayed = dir + "/replayed.json";
    constexpr int Frames = 7;
    std::vector<FrameTime> live;
    {
        test::HarnessOptions o;
        o.frameSeconds = 0;
        o.install = [&](Engine& e) { InstallInput(e, {.recordPath = played}); };
        test::Harness h(o);
        live = StepAndWatch(h, Frames, true);
    }
    std::string error;
    auto first = ScriptedInput::Load(played, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->clock().size(), static_cast<size_t>(Frames));
    for (const double replaySeconds : {1.0 / 60.0, 0.0}) {
        SCOPED_TRACE(replaySeconds);
        {
            test::HarnessOptions o;
            o.frameSeconds = replaySeconds;
            o.install = [&](Engine& e) { InstallInput(e, {.scriptPath = played, .recordPath = replayed}); };
            test::Harness h(o);
            EXPECT_EQ(StepAndWatch(h, Frames, false), live);
            // Past the recorded frames the clock goes on as its own: a fixed step, or the wall
            // clock from the last recorded time (no jump back to when this run began).
            h.Step(1);
            if (replaySeconds > 0) {
                EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
            } else {
                EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
                EXPECT_LT(Time::unscaledDeltaTime(), 0.5f);
            }
        }
        // A recording of the replay keeps the times too, so it replays the same again.
        auto second = ScriptedInput::Load(replayed, &error);
        ASSERT_TRUE(second) << error;
        ASSERT_GE(second->clock().size(), static_cast<size_t>(Frames));
        EXPECT_EQ(std::vector<double>(second->clock().begin(), second->clock().begin() + Frames),
                  first->clock());
    }
    test::RemoveDir(dir);
}

}  // namespace
}  // namespace engine
