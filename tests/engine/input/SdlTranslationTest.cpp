/*
 * Checks how SDL device events turn into the engine's own input events. SdlEventReplay is built
 * with a window size in points and in pixels, and Translate maps a batch of events, dropping those
 * the game has no use for. It keeps finger numbers from one batch to the next, so a gesture has to
 * go through one replay object in order. The last test feeds such a stream and an equivalent
 * script into two InputState objects and compares them after every frame.
 */
#include <deque>

#include <gtest/gtest.h>

#include "engine/input/InputSnapshot.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/backend/SdlEventReplay.h"

namespace engine {
namespace {

using K = SdlDeviceEvent::Kind;
using D = SdlDeviceEvent;
using E = InputEvent;

// A high-DPI portrait window: 540 x 960 points, 1080 x 1920 pixels.
constexpr int kPointsW = 540, kPointsH = 960, kPixelsW = 1080, kPixelsH = 1920;

// Mouse points are doubled and y is flipped: (135, 480) gives x = 270 and y = 1919 - 960 = 959.
// Touches are scaled by size minus one, so (1, 1) reaches the last column, 1079, at y = 0, while
// the last mouse point, 539, only reaches 1078. SDL's button 3 becomes button 1, and 2 stays 2.
TEST(SdlTranslation, MapsPointsAndNormalisedTouchesToBottomLeftPixels) {
    SdlEventReplay replay(kPointsW, kPointsH, kPixelsW, kPixelsH);
    const auto got = replay.Translate({
        D::Mouse(K::MouseMotion, 0, 0),
        D::Mouse(K::MouseButtonDown, 135, 480, 3),  // right button
        D::Mouse(K::MouseButtonUp, 539, 959, 2),    // middle button
        D::Finger(K::FingerDown, 77, 0, 0),
        D::Finger(K::FingerMotion, 77, 1, 1),
    });
    const InputEvent expected[] = {
        E::MouseMove({0, 1919}),    E::MouseDown(1, {270, 959}), E::MouseUp(2, {1078, 1}),
        E::TouchDown(0, {0, 1919}), E::TouchMove(0, {1079, 0}),
    };
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << i << ": " << got[i].position.x << ", " << got[i].position.y;
}

TEST(SdlTranslation, KeysRepeatsAndEmulatedMouseEvents) {
    SdlEventReplay replay(kPointsW, kPointsH, kPointsW, kPointsH);
    // A mouse event that SDL made up from a touch is dropped, because the finger event already
    // reports the same contact.
    D emulated = D::Mouse(K::MouseButtonDown, 5, 5);
    emulated.fromTouchEmulation = true;
    // Ten events go in and six come out: the repeat, the volume key, the emulated click and button
    // 9 are dropped. "AC Back" becomes Escape, and the key-up for "Up" passes through although no
    // key-down came before it.
    const auto got = replay.Translate({
        D::Key(K::KeyDown, "T"), D::Key(K::KeyDown, "T", /*repeat=*/true), D::Key(K::KeyUp, "Up"),
        D::Key(K::KeyDown, "Escape"), D::Key(K::KeyDown, "Return"), D::Key(K::KeyDown, "Keypad 5"),
        D::Key(K::KeyDown, "AC Back"), D::Key(K::KeyDown, "Volume Up"),  // not a key the game knows
        emulated, D::Mouse(K::MouseButtonDown, 5, 5, 9),                 // no such button
    });
    const InputEvent expected[] = {
        E::KeyDown(KeyCode::T),      E::KeyUp(KeyCode::UpArrow),   E::KeyDown(KeyCode::Escape),
        E::KeyDown(KeyCode::Return), E::KeyDown(KeyCode::Keypad5), E::KeyDown(KeyCode::Escape),
    };
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << i;
}

TEST(SdlTranslation, FingerIdsAreSmallAndReused) {
    SdlEventReplay replay(100, 100, 100, 100);
    // A new finger takes the lowest free number. 900001 gets 0 and 42 gets 1; lifting 900001 frees
    // 0 for -5, so 7 gets 2. Six events give five results because the motion of an unknown finger
    // is dropped.
    const auto got = replay.Translate({
        D::Finger(K::FingerDown, 900001, 0, 0),
        D::Finger(K::FingerDown, 42, 0, 0),
        D::Finger(K::FingerUp, 900001, 0, 0),
        D::Finger(K::FingerDown, -5, 0, 0),       // takes the freed 0
        D::Finger(K::FingerMotion, 12345, 0, 0),  // never went down: dropped
        D::Finger(K::FingerDown, 7, 0, 0),
    });
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].fingerId, 0);
    EXPECT_EQ(got[1].fingerId, 1);
    EXPECT_EQ(got[2].fingerId, 0);
    EXPECT_EQ(got[3].fingerId, 0);
    EXPECT_EQ(got[4].fingerId, 2);
}

// The same gesture through SDL events and through a scripted input file builds the same
// Input state in every frame.
TEST(SdlTranslation, ScriptedInputGivesTheSameStateAsSdlEvents) {
    // The index is the frame number. The script's "key" at frame 3 has no "hold" and so lasts one
    // frame, matching the key-up at frame 4. Finger 5 goes down and up within frame 9, and the
    // empty frame 10 leaves room for its end to show.
    const std::vector<std::vector<SdlDeviceEvent>> sdlFrames = {
        /*0*/ {},
        /*1*/ {D::Mouse(K::MouseMotion, 50, 50), D::Mouse(K::MouseButtonDown, 50, 50)},
        /*2*/ {D::Mouse(K::MouseMotion, 60, 70)},
        /*3*/ {D::Mouse(K::MouseButtonUp, 60, 70), D::Key(K::KeyDown, "T")},
        /*4*/ {D::Key(K::KeyDown, "T", true), D::Key(K::KeyUp, "T")},
        /*5*/ {D::Finger(K::FingerDown, 1234567, 0.25f, 0.5f)},
        /*6*/ {D::Finger(K::FingerDown, 99, 0.75f, 0.25f), D::Finger(K::FingerMotion, 1234567, 0.5f, 0.5f)},
        /*7*/ {D::Finger(K::FingerUp, 1234567, 0.5f, 0.5f)},
        /*8*/ {D::Finger(K::FingerMotion, 99, 0.75f, 0.75f), D::Finger(K::FingerUp, 99, 0.75f, 0.75f)},
        /*9*/ {D::Finger(K::FingerDown, 5, 0.5f, 0.5f), D::Finger(K::FingerUp, 5, 0.5f, 0.5f)},
        /*10*/ {},
        /*11*/ {D::Key(K::KeyDown, "Escape"), D::Mouse(K::MouseWheel, 0, 2)},
        /*12*/ {D::Mouse(K::MouseButtonDown, 0, 0, 3), {.kind = K::FocusLost}},
        /*13*/ {},
        /*14*/ {},
    };
    // Points (x, y) -> pixels (2x, 1919 - 2y); normalised (u, v) -> (1079u, 1919(1 - v)).
    const char* script = R"({"events": [
        {"frame": 1, "type": "move", "x": 100, "y": 1819},
        {"frame": 1, "type": "down", "x": 100, "y": 1819},
        {"frame": 2, "type": "move", "x": 120, "y": 1779},
        {"frame": 3, "type": "up"},
        {"frame": 3, "type": "key", "key": "T"},
        {"frame": 5, "type": "down", "finger": 0, "x": 269.75, "y": 959.5},
        {"frame": 6, "type": "down", "finger": 1, "x": 809.25, "y": 1439.25},
        {"frame": 6, "type": "move", "finger": 0, "x": 539.5, "y": 959.5},
        {"frame": 7, "type": "up", "finger": 0},
        {"frame": 8, "type": "move", "finger": 1, "x": 809.25, "y": 479.75},
        {"frame": 8, "type": "up", "finger": 1},
        {"frame": 9, "type": "down", "finger": 0, "x": 539.5, "y": 959.5},
        {"frame": 9, "type": "up", "finger": 0},
        {"frame": 11, "type": "keydown", "key": "Escape"},
        {"frame": 11, "type": "wheel", "dy": 2},
        {"frame": 12, "type": "down", "button": 1, "x": 0, "y": 1919},
        {"frame": 12, "type": "focus-lost"}
    ]})";
    std::string error;
    auto scripted = ScriptedInput::Parse(script, "gesture.json", &error);
    ASSERT_TRUE(scripted) << error;

    // Built once, outside the loop, because the finger numbers have to last: finger 99 goes down
    // in frame 6 and is lifted in frame 8.
    SdlEventReplay replay(kPointsW, kPointsH, kPixelsW, kPixelsH);
    InputState fromSdl, fromScript;
    // The queues are not cleared here, so whatever BeginFrame leaves in them is offered again in
    // the next frame.
    std::deque<InputEvent> sdlQueue, scriptQueue;
    for (int frame = 0; frame < static_cast<int>(sdlFrames.size()); ++frame) {
        for (const InputEvent& e : replay.Translate(sdlFrames[static_cast<size_t>(frame)]))
            sdlQueue.push_back(e);
        // Feed gets the same pixel size as the replay and runs before both BeginFrame calls, so
        // the two states see their events in the same frame.
        scripted->Feed(frame, kPixelsW, kPixelsH, [&](const InputEvent& e) { scriptQueue.push_back(e); });
        fromSdl.BeginFrame(sdlQueue);
        fromScript.BeginFrame(scriptQueue);
        EXPECT_EQ(test::InputSnapshot::Of(fromScript), test::InputSnapshot::Of(fromSdl)) << "frame " << frame;
    }
    // The gesture did what it says, so the comparison is not between two empty states.
    EXPECT_TRUE(scripted->finished());
    // Escape goes down in frame 11 and the right button in frame 12, and no event lifts either, so
    // this holds only because FocusLost releases them.
    EXPECT_FALSE(fromSdl.anyKey());
}

}  // namespace
}  // namespace engine
