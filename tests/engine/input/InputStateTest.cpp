/*
 * Checks how InputState turns queued events into the state of one frame: press and release edges,
 * touch phases and deltas, keys, wheel and the mouse driven by touches. Each test hands events to
 * Frames::Step, which appends them to a queue and lets BeginFrame take what belongs to this frame.
 * Events left in the queue come first in the next step, so a Step without arguments can still
 * change the state.
 */
#include <deque>

#include <gtest/gtest.h>

#include "engine/input/InputState.h"

namespace engine {
namespace {

using E = InputEvent;

// Feeds events frame by frame, as the input system does.
struct Frames {
    InputState state;
    std::deque<InputEvent> queue;

    // Returns the same state each time, not a copy, so a reference kept from the first step shows
    // the newest frame after later ones.
    const InputState& Step(std::initializer_list<InputEvent> events = {}) {
        queue.insert(queue.end(), events.begin(), events.end());
        state.BeginFrame(queue);
        return state;
    }
};

TEST(InputState, MouseButtonEdgesLastOneFrame) {
    Frames f;
    const InputState& s = f.Step({E::MouseDown(0, {10, 20})});
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_TRUE(s.GetMouseButton(0));
    EXPECT_EQ(s.mousePosition(), (Vector2{10, 20}));
    f.Step({E::MouseMove({15, 25})});
    EXPECT_FALSE(s.GetMouseButtonDown(0));
    EXPECT_TRUE(s.GetMouseButton(0));
    EXPECT_EQ(s.mousePosition(), (Vector2{15, 25}));
    f.Step({E::MouseUp(0, {16, 26})});
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_FALSE(s.GetMouseButton(0));
    f.Step();
    EXPECT_FALSE(s.GetMouseButtonUp(0));
    EXPECT_FALSE(s.GetMouseButton(1));
}

TEST(InputState, TapBetweenTwoFramesIsPressThenReleaseAndLaterEventsWait) {
    Frames f;
    const InputState& s = f.Step(
        {E::MouseDown(0, {1, 1}), E::MouseUp(0, {2, 2}), E::KeyDown(KeyCode::T), E::MouseMove({9, 9})});
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_FALSE(s.GetMouseButtonUp(0));
    // Everything after the release waits with it, so the order of events is kept.
    EXPECT_FALSE(s.GetKey(KeyCode::T));
    EXPECT_EQ(s.mousePosition(), (Vector2{1, 1}));
    // Of the four events only the press was taken, which is why the mouse is still at (1, 1).
    EXPECT_EQ(f.queue.size(), 3u);

    // No new events: this frame plays the three that waited, ending with the move to (9, 9).
    f.Step();
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_FALSE(s.GetMouseButton(0));
    EXPECT_TRUE(s.GetKeyDown(KeyCode::T));
    EXPECT_EQ(s.mousePosition(), (Vector2{9, 9}));
    EXPECT_TRUE(f.queue.empty());
}

TEST(InputState, TouchPhasesAndDeltas) {
    Frames f;
    f.state.simulateMouseWithTouches = false;
    // A move in the frame of the press updates the position, but the phase stays Began and the
    // delta zero.
    const InputState& s = f.Step({E::TouchDown(0, {100, 100}), E::TouchMove(0, {104, 100})});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(s.GetTouch(0).position, (Vector2{104, 100}));
    EXPECT_EQ(s.GetTouch(0).deltaPosition, (Vector2{}));

    f.Step();
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Stationary);

    // The delta runs from the last frame's position to the final one: (120, 80) minus (104, 100)
    // is (16, -20). The stop at (110, 90) does not show.
    f.Step({E::TouchMove(0, {110, 90}), E::TouchMove(0, {120, 80})});
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(s.GetTouch(0).deltaPosition, (Vector2{16, -20}));

    // Moving away and back within a frame is no movement.
    f.Step({E::TouchMove(0, {130, 80}), E::TouchMove(0, {120, 80})});
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Stationary);

    // A lifted finger stays listed for one more frame, and its delta includes the way to the
    // release point: 121 - 120 = 1.
    f.Step({E::TouchUp(0, {121, 80})});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(s.GetTouch(0).deltaPosition, (Vector2{1, 0}));
    f.Step();
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_FALSE(s.GetMouseButton(0));  // simulation was off
}

TEST(InputState, FingerLiftedAndPressedAgainBetweenFramesIsTwoTouches) {
    Frames f;
    const InputState& s = f.Step({E::TouchDown(0, {5, 5})});
    // Both events carry finger 0, so the new press has to wait a frame. Otherwise the end of the
    // first touch would never be seen.
    f.Step({E::TouchUp(0, {5, 5}), E::TouchDown(0, {50, 50})});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    f.Step();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(s.GetTouch(0).position, (Vector2{50, 50}));
    EXPECT_TRUE(s.GetMouseButtonDown(0));
}

TEST(InputState, MouseFollowsTheFirstTouchOnly) {
    Frames f;
    const InputState& s = f.Step({E::TouchDown(0, {10, 10})});
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_EQ(s.mousePosition(), (Vector2{10, 10}));

    // Finger 1 moves as well, but the mouse takes only finger 0's position.
    f.Step({E::TouchDown(1, {300, 300}), E::TouchMove(1, {310, 300}), E::TouchMove(0, {20, 10})});
    EXPECT_EQ(s.touchCount(), 2);
    EXPECT_FALSE(s.GetMouseButtonDown(0));
    EXPECT_EQ(s.mousePosition(), (Vector2{20, 10}));

    // The first finger lifts: the mouse is released there, while the second finger is still
    // listed as touch 1 in this frame (a release with two touches reads the second one).
    f.Step({E::TouchUp(0, {22, 10})});
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_EQ(s.mousePosition(), (Vector2{22, 10}));
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(1).fingerId, 1);
    EXPECT_EQ(s.GetTouch(1).position, (Vector2{310, 300}));

    // The finger left behind does not start a new press or move the mouse.
    f.Step({E::TouchMove(1, {320, 300})});
    EXPECT_FALSE(s.GetMouseButton(0));
    EXPECT_EQ(s.mousePosition(), (Vector2{22, 10}));
    f.Step({E::TouchUp(1, {320, 300})});
    EXPECT_FALSE(s.GetMouseButtonUp(0));

    // Once the screen is empty the next touch drives the mouse again.
    f.Step({E::TouchDown(1, {40, 40})});
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_EQ(s.mousePosition(), (Vector2{40, 40}));
}

TEST(InputState, KeysAndAnyKey) {
    Frames f;
    // The second press in the same frame is dropped, and the key still counts as going down once.
    const InputState& s = f.Step({E::KeyDown(KeyCode::S), E::KeyDown(KeyCode::S)});
    EXPECT_TRUE(s.GetKeyDown(KeyCode::S));
    EXPECT_TRUE(s.anyKeyDown());
    f.Step({E::KeyDown(KeyCode::S)});  // a repeat while held changes nothing
    EXPECT_FALSE(s.GetKeyDown(KeyCode::S));
    EXPECT_TRUE(s.GetKey(KeyCode::S));
    EXPECT_TRUE(s.anyKey());
    EXPECT_FALSE(s.anyKeyDown());
    f.Step({E::KeyUp(KeyCode::S)});
    EXPECT_TRUE(s.GetKeyUp(KeyCode::S));
    EXPECT_FALSE(s.anyKey());

    // Mouse buttons also count as keys: button 1 reads as Mouse1 and sets anyKeyDown.
    f.Step({E::MouseDown(1, {})});
    EXPECT_TRUE(s.anyKeyDown());
    EXPECT_TRUE(s.GetKeyDown(KeyCode::Mouse1));
    EXPECT_TRUE(s.GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(s.GetKey(KeyCode::Mouse0));
}

TEST(InputState, FocusLostReleasesEverythingHeld) {
    Frames f;
    // Finger 3 is the only touch, so it drives button 0: the first touch is the one that lands
    // first, not the one with id 0.
    const InputState& s =
        f.Step({E::KeyDown(KeyCode::LeftArrow), E::MouseDown(2, {1, 1}), E::TouchDown(3, {7, 7})});
    // Released in the next frame: a press is never taken back in the frame it happened.
    f.Step({E::FocusLost()});
    EXPECT_TRUE(s.GetKeyUp(KeyCode::LeftArrow));
    EXPECT_TRUE(s.GetMouseButtonUp(2));
    EXPECT_TRUE(s.GetMouseButtonUp(0));  // the touch's simulated button
    ASSERT_EQ(s.touchCount(), 1);
    // Losing focus ends the touch as Canceled, not Ended, so a reader can tell it from a real
    // lift. It is listed for this one frame.
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(s.anyKey());
    f.Step();
    EXPECT_EQ(s.touchCount(), 0);
}

TEST(InputState, InconsistentEventsAreIgnored) {
    Frames f;
    // Releases without a press, a finger that never went down, and buttons, a key and a finger id
    // out of range.
    const InputState& s = f.Step({E::MouseUp(0, {3, 3}), E::KeyUp(KeyCode::A), E::TouchMove(4, {1, 1}),
                                  E::TouchUp(4, {1, 1}), E::MouseDown(9, {}), E::MouseDown(-1, {}),
                                  E::KeyDown(KeyCode(kKeyCodeLimit + 5)), E::TouchDown(-2, {})});
    EXPECT_FALSE(s.GetMouseButtonUp(0));
    EXPECT_FALSE(s.GetMouseButton(9));
    EXPECT_FALSE(s.anyKey());
    EXPECT_EQ(s.touchCount(), 0);
    // Ignored events must still leave the queue, or they would come back in the next frame.
    EXPECT_TRUE(f.queue.empty());
}

TEST(InputState, FingersBeyondTheLimitAreIgnored) {
    Frames f;
    std::deque<InputEvent>& q = f.queue;
    // Three fingers more than the limit, with ids counting up from 0.
    for (int i = 0; i < InputState::kMaxTouches + 3; ++i) q.push_back(E::TouchDown(i, {float(i), 0}));
    const InputState& s = f.Step();
    EXPECT_EQ(s.touchCount(), InputState::kMaxTouches);
    // The lifted finger keeps its place for this frame, so finger 20 comes one step later and is
    // added at the end of the list.
    f.Step({E::TouchUp(0, {})});
    f.Step({E::TouchDown(20, {1, 2})});
    EXPECT_EQ(s.touchCount(), InputState::kMaxTouches);
    EXPECT_EQ(s.GetTouch(InputState::kMaxTouches - 1).fingerId, 20);
}

TEST(InputState, WheelAddsUpWithinAFrame) {
    Frames f;
    // Both axes are summed: 0 + 0.5 and 1 + 2. The total starts again from zero in the next frame.
    const InputState& s = f.Step({E::MouseWheel({0, 1}), E::MouseWheel({0.5f, 2})});
    EXPECT_EQ(s.mouseScrollDelta(), (Vector2{0.5f, 3}));
    f.Step();
    EXPECT_EQ(s.mouseScrollDelta(), (Vector2{}));
}

}  // namespace
}  // namespace engine
