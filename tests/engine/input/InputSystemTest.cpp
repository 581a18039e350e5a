/*
 * Runs the installed input system inside a test engine and checks what game code can read through
 * the static Input calls. Each test builds a Harness whose install hook calls InstallInput, then
 * queues events or names a script file, steps frames and reads the state. An event queued before a
 * Step is seen in the frame that Step runs, so the order queue, step, check matters. The first
 * test plays one gesture twice, from a script and from SDL events, and compares the recorder's
 * snapshots frame by frame.
 */
#include <fstream>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInstall.h"
#include "engine/input/InputSnapshot.h"
#include "engine/input/InputSystem.h"
#include "engine/input/backend/SdlEventReplay.h"
#include "harness/Harness.h"

namespace engine {
namespace {

using test::Harness;
using test::InputSnapshot;

// What behaviours saw in their Update, by frame number.
class InputRecorder : public Behaviour {
    LS_COMPONENT(InputRecorder, Behaviour)
public:
    // Keyed by frame number so that two separate runs can be matched up; a frame without an Update
    // leaves no entry.
    std::map<int, InputSnapshot> seen;
    void Update() override { seen[Time::frameCount()] = InputSnapshot::Of(Input::state()); }
};

std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is handed to a reader.
    std::ofstream(path) << text;
    return path;
}

// The type is registered before AddComponent asks for it. Both callers copy `seen` out of the
// returned component before their Harness goes out of scope.
InputRecorder* AddRecorder() {
    ComponentRegistry::Get().Register<InputRecorder>();
    return GameObject::Create("Recorder")->AddComponent<InputRecorder>();
}

// The --input path end to end: a script file installed with the engine gives behaviours the
// same Input, frame by frame, as SDL events queued by the platform's event pump.
TEST(InputSystem, ScriptedInputGivesTheSameStateAsTheEquivalentSdlEvents) {
    using K = SdlDeviceEvent::Kind;
    using D = SdlDeviceEvent;
    // Fingers 555 and 8 become fingers 0 and 1 of the script, in the order they touch down. In
    // frame 2, (0.5, 0.25) gives 539 * 0.5 = 269.5 and 959 * 0.75 = 719.25. These fractions are
    // exact in a float, so the snapshots can be compared for equality.
    const std::map<int, std::vector<SdlDeviceEvent>> sdl = {
        {2, {D::Finger(K::FingerDown, 555, 0.5f, 0.25f)}},
        {3, {D::Finger(K::FingerMotion, 555, 0.5f, 0.5f), D::Finger(K::FingerDown, 8, 0.0f, 1.0f)}},
        {5, {D::Finger(K::FingerUp, 555, 0.5f, 0.5f)}},
        {6, {D::Finger(K::FingerUp, 8, 0.0f, 1.0f), D::Key(K::KeyDown, "S")}},
        {9,
         {D::Key(K::KeyUp, "S"), D::Mouse(K::MouseButtonDown, 270, 480),
          D::Mouse(K::MouseButtonUp, 270, 480)}},
    };
    // Screen 540 x 960: finger (u, v) -> (539u, 959(1 - v)); mouse point (x, y) -> (x, 959 - y).
    const char* script = R"({"events": [
        {"frame": 2, "type": "down", "finger": 0, "x": 269.5, "y": 719.25},
        {"frame": 3, "type": "move", "finger": 0, "x": 269.5, "y": 479.5},
        {"frame": 3, "type": "down", "finger": 1, "x": 0, "y": 0},
        {"frame": 5, "type": "up", "finger": 0},
        {"frame": 6, "type": "up", "finger": 1},
        {"frame": 6, "type": "keydown", "key": "S"},
        {"frame": 9, "type": "keyup", "key": "S"},
        {"frame": 9, "type": "down", "x": 270, "y": 479},
        {"frame": 9, "type": "up"}
    ]})";

    std::map<int, InputSnapshot> fromScript, fromSdl;
    {
        const std::string dir = test::MakeTempDir();
        const std::string path = WriteFile(dir, "input.json", script);
        bool installed = false;
        // The hook has run by the time the constructor returns, so `installed` can be asserted
        // straight after. It is declared before h because the hook writes to it by reference.
        Harness h({.install = [&](Engine& e) { installed = InstallInput(e, {.scriptPath = path}); }});
        ASSERT_TRUE(installed) << ::testing::PrintToString(h.log().Errors());
        // No frame has run yet, so touch support has to come from the install and not from a touch
        // having arrived.
        EXPECT_TRUE(Input::touchSupported());
        InputRecorder* r = AddRecorder();
        h.Step(12);
        fromScript = r->seen;
        test::RemoveDir(dir);
    }
    {
        Harness h({.install = [](Engine& e) { InstallInput(e); }});
        InputRecorder* r = AddRecorder();
        // Window size and pixel size are equal, so a mouse point is one pixel: (270, 480) becomes
        // (270, 959 - 480) = (270, 479).
        SdlEventReplay replay(540, 960, 540, 960);
        for (int frame = 1; frame <= 12; ++frame) {
            // The platform pumps SDL's events just before the frame runs.
            if (auto it = sdl.find(frame); it != sdl.end())
                for (const InputEvent& e : replay.Translate(it->second)) Input::QueueEvent(e);
            // Stepping one frame per turn makes each batch arrive in the frame it is listed under.
            h.Step(1);
        }
        fromSdl = r->seen;
    }
    // The sizes are compared before the loop because operator[] inserts an empty snapshot for a
    // missing frame, which would change fromScript's size.
    ASSERT_EQ(fromScript.size(), fromSdl.size());
    for (const auto& [frame, snapshot] : fromSdl) EXPECT_EQ(fromScript[frame], snapshot) << "frame " << frame;

    // Spot checks that the frames mean what the script says.
    EXPECT_TRUE(fromScript[2].down[0]);
    ASSERT_EQ(fromScript[3].touches.size(), 2u);
    EXPECT_EQ(fromScript[3].touches[1].phase, TouchPhase::Began);
    EXPECT_TRUE(fromScript[5].up[0]);
    EXPECT_EQ(fromScript[6].keysDown, std::vector<int>{int(KeyCode::S)});
    EXPECT_TRUE(fromScript[9].down[0]);
    EXPECT_TRUE(fromScript[10].up[0]);  // the click's release is the next frame's
}

TEST(InputSystem, ABadScriptIsReportedWithItsLineAndLeavesInputWorking) {
    const std::string dir = test::MakeTempDir();
    const std::string path = WriteFile(
        dir, "bad.json", "{\"events\": [\n  {\"frame\": 1, \"type\": \"key\", \"key\": \"Tee\"}\n]}");
    // Starts as true so that the false checked below can only have come from InstallInput.
    bool installed = true;
    Harness h({.install = [&](Engine& e) { installed = InstallInput(e, {.scriptPath = path}); }});
    EXPECT_FALSE(installed);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "bad.json:2: events[0]: unknown key \"Tee\""));
    Input::QueueEvent(InputEvent::KeyDown(KeyCode::Space));
    h.Step(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    test::RemoveDir(dir);

    bool missing = true;
    Harness h2({.install = [&](Engine& e) {
        missing = InstallInput(e, {.scriptPath = "/nonexistent/input.json"});
    }});
    EXPECT_FALSE(missing);
    EXPECT_TRUE(h2.log().Contains(LogLevel::Error, "/nonexistent/input.json: cannot open"));
}

TEST(InputSystem, GetTouchOutOfRangeIsAnErrorNotACrash) {
    Harness h({.install = [](Engine& e) { InstallInput(e); }});
    Input::QueueEvent(InputEvent::TouchDown(0, {10, 20}));
    h.Step(1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 20}));
    // Only index 0 is valid here. Index 1 yields a Touch with finger -1 and phase Canceled plus a
    // logged error that states the count; a negative index also gives finger -1.
    const Touch t = Input::GetTouch(1);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Input.GetTouch(1): index out of range, there is 1 touch"));
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
}

TEST(InputSystem, GoingToTheBackgroundReleasesWhatIsHeld) {
    Harness h({.install = [](Engine& e) { InstallInput(e); }});
    Input::QueueEvent(InputEvent::KeyDown(KeyCode::T));
    Input::QueueEvent(InputEvent::MouseDown(0, {5, 5}));
    // The key goes down in the first frame and is merely held in the second, so the release
    // checked later is not mixed up with the press.
    h.Step(2);
    EXPECT_TRUE(Input::GetKey(KeyCode::T));
    // No key-up or mouse-up is queued, so the releases seen in the next frame come from the pause.
    h.engine().NotifyApplicationPause(true);
    h.Step(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::T));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::anyKey());
}

TEST(InputSystem, MousePositionIsAVector3OnTheScreenPlane) {
    Harness h({.install = [](Engine& e) { InstallInput(e); }});
    Input::QueueEvent(InputEvent::MouseMove({12.5f, 900}));
    h.Step(1);
    EXPECT_EQ(Input::mousePosition(), (Vector3{12.5f, 900, 0}));
    EXPECT_TRUE(Input::simulateMouseWithTouches());
    // Set before the touch is queued: with the simulation off, the finger still counts as a touch
    // but does not press mouse button 0.
    Input::SetSimulateMouseWithTouches(false);
    Input::QueueEvent(InputEvent::TouchDown(0, {1, 1}));
    h.Step(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);
}

}  // namespace
}  // namespace engine
