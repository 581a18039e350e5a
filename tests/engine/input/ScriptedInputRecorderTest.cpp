// The recorder writes what the frame loop was handed so that the script reader plays it back
// on the same frames, leaving out what the Input state ignores anyway.
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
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
    test::RemoveDir(dir);
}

}  // namespace
}  // namespace engine
