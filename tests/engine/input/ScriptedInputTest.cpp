/*
 * Checks how the JSON text of an input script becomes a list of events by frame, and how that list
 * is played. Parse and Load return a script, or nothing and an error text that says where the
 * fault is. A parsed script holds its entries in play order, and Feed hands them to a sink as the
 * frame number advances, keeping its place between calls. The tests cover the parsed entries, the
 * playback, the rejected texts and reading from disk.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using Type = InputEvent::Type;

// A failed parse is recorded but does not stop the calling test, which carries on with an empty
// script. Callers therefore assert a size before they index into the result.
ScriptedInput MustParse(std::string_view text) {
    std::string error;
    auto s = ScriptedInput::Parse(text, "script.json", &error);
    EXPECT_TRUE(s) << error;
    return s ? *s : ScriptedInput{};
}

TEST(ScriptedInput, ParsesPointerKeyAndTouchEventsInPlayOrder) {
    // The key event comes first in the text but plays at frame 30, so entries are ordered by frame
    // and only ties keep file order. "comment" is accepted both at the top and inside an event.
    const ScriptedInput s = MustParse(R"({
      "comment": "a stroke, a key tap and two fingers",
      "events": [
        {"frame": 30, "type": "key", "key": "T", "hold": 2},
        {"frame": 10, "type": "down", "x": 270, "y": 300},
        {"frame": 11, "type": "move", "x": 280, "y": 320},
        {"frame": 20, "type": "up"},
        {"frame": 40, "type": "down", "finger": 1, "x": 5, "y": 6, "comment": "second finger"},
        {"frame": 40, "type": "down", "finger": 0, "x": 7, "y": 8},
        {"frame": 41, "type": "cancel", "finger": 1},
        {"frame": 42, "type": "up", "finger": 0},
        {"frame": 50, "type": "down", "button": 1, "x": 1, "y": 2},
        {"frame": 51, "type": "up", "button": 1, "x": 3, "y": 4},
        {"frame": 60, "type": "wheel", "dy": -1},
        {"frame": 61, "type": "keydown", "key": "Escape"},
        {"frame": 62, "type": "focus-lost"}
      ]})");
    struct Expected {
        int frame;
        InputEvent event;
    };
    // Thirteen events in the text give fourteen entries, since "key" with a hold of 2 splits into
    // a press at frame 30 and a release at 30 + 2 = 32. Events without a position reuse the last
    // one of their own pointer: finger 1 is cancelled at (5, 6), where it went down, although
    // finger 0 has touched (7, 8) since.
    const Expected expected[] = {
        {10, InputEvent::MouseDown(0, {270, 300})}, {11, InputEvent::MouseMove({280, 320})},
        {20, InputEvent::MouseUp(0, {280, 320})},  // the position is kept
        {30, InputEvent::KeyDown(KeyCode::T)},      {32, InputEvent::KeyUp(KeyCode::T)},
        {40, InputEvent::TouchDown(1, {5, 6})},  // same frame: file order
        {40, InputEvent::TouchDown(0, {7, 8})},     {41, InputEvent::TouchCancel(1, {5, 6})},
        {42, InputEvent::TouchUp(0, {7, 8})},       {50, InputEvent::MouseDown(1, {1, 2})},
        {51, InputEvent::MouseUp(1, {3, 4})},       {60, InputEvent::MouseWheel({0, -1})},
        {61, InputEvent::KeyDown(KeyCode::Escape)}, {62, InputEvent::FocusLost()},
    };
    ASSERT_EQ(s.entries().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(s.entries()[i].frame, expected[i].frame) << i;
        EXPECT_EQ(s.entries()[i].event, expected[i].event)
            << i << ": " << InputEventTypeName(s.entries()[i].event.type);
    }
    EXPECT_TRUE(s.usesTouches());
    EXPECT_EQ(s.lastFrame(), 62);
}

// Feed delivers each entry whose frame is at or before the given one and that has not been
// delivered yet. Viewport values are scaled by size minus one: on 541 x 961, (1, 1) lands on (540,
// 960) and (0.5, 0.5) on (270, 480).
TEST(ScriptedInput, FeedCatchesUpAndConvertsViewportCoordinates) {
    ScriptedInput s = MustParse(R"({"coordinates": "viewport", "events": [
        {"frame": 2, "type": "down", "x": 0, "y": 0},
        {"frame": 3, "type": "move", "x": 1, "y": 1},
        {"frame": 9, "type": "up", "x": 0.5, "y": 0.5}]})");
    std::vector<InputEvent> got;
    auto sink = [&](const InputEvent& e) { got.push_back(e); };
    s.Feed(1, 541, 961, sink);
    EXPECT_TRUE(got.empty());
    s.Feed(5, 541, 961, sink);  // frames 2 and 3 were skipped: both come now
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].position, (Vector2{0, 0}));
    EXPECT_EQ(got[1].position, (Vector2{540, 960}));
    // Asking for the same frame again delivers nothing, so an event is not played twice.
    s.Feed(5, 541, 961, sink);
    EXPECT_EQ(got.size(), 2u);
    s.Feed(9, 541, 961, sink);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].position, (Vector2{270, 480}));
    EXPECT_TRUE(s.finished());
}

TEST(ScriptedInput, BadScriptsAreRejectedWithLineAndEventIndex) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"{\"events\": [\n  {\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n  {\"frame\": 2}\n]}",
         "script.json:3:3: syntax error while parsing array"},
        {"{\"events\": [{\"frame\": 1e999, \"type\": \"up\"}]}", "script.json: number overflow"},
        {"{\"events\": " + std::string(200, '[') + "}", "script.json:1:139: nested deeper than"},
        {"{\"events\": [\n{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2},\n{\"frame\": 2, \"type\": "
         "\"tap\"}]}",
         "script.json:3: events[1]: unknown type \"tap\""},
        {"{\"events\": [\n\n  {\"frame\": 1, \"type\": \"key\", \"key\": \"Tee\"}]}",
         "script.json:3: events[0]: unknown key \"Tee\""},
        {"{\"events\": [{\"frame\": -1, \"type\": \"up\"}]}", "events[0]: \"frame\" must be from 0 to"},
        {"{\"events\": [{\"frame\": 1.5, \"type\": \"up\"}]}", "events[0]: \"frame\" must be a whole number"},
        {"{\"events\": [{\"type\": \"up\"}]}", "events[0]: \"frame\" is missing"},
        {"{\"events\": [{\"frame\": 1, \"type\": \"move\"}]}", "events[0]: \"move\" needs \"x\" and \"y\""},
        {"{\"events\": [{\"frame\": 1, \"type\": \"down\", \"x\": 1}]}", "give both \"x\" and \"y\""},
        {"{\"events\": [{\"frame\": 1, \"type\": \"down\", \"x\": \"1\", \"y\": 2}]}",
         "\"x\" must be a number"},
        {"{\"events\": [{\"frame\": 1, \"type\": \"down\", \"finger\": 0}]}", "a touch \"down\" needs"},
        {"{\"events\": [{\"frame\": 1, \"type\": \"down\", \"finger\": 40, \"x\": 1, \"y\": 1}]}",
         "\"finger\" must be from 0 to 31"},
        {"{\"events\": [{\"frame\": 1, \"type\": \"down\", \"finger\": 0, \"button\": 0, \"x\": 1, \"y\": "
         "1}]}",
         "not both"},
        {"{\"events\": [{\"frame\": 1, \"type\": \"cancel\"}]}", "\"cancel\" is for touches"},
        {"{\"events\": [{\"frame\": 1, \"type\": \"down\", \"fram\": 1, \"x\": 1, \"y\": 1}]}",
         "unknown field \"fram\" for type \"down\""},
        {"{\"events\": [{\"frame\": 1, \"type\": \"down\"}]}", "no earlier event gave the mouse a position"},
        {"{\"events\": [{\"frame\": 1, \"type\": \"up\", \"x\": 1, \"y\": 1}]}",
         "events[0]: mouse button 0 goes up but is not down"},
        {"{\"events\": [\n{\"frame\": 5, \"type\": \"up\", \"finger\": 2},\n{\"frame\": 1, \"type\": "
         "\"down\", "
         "\"finger\": 2, \"x\": 1, \"y\": 1},\n{\"frame\": 3, \"type\": \"up\", \"finger\": 2}]}",
         "script.json:2: events[0]: finger 2 is lifted but is not down"},
        {"{\"events\": [{\"frame\": 1, \"type\": \"keydown\", \"key\": \"A\"}, {\"frame\": 2, \"type\": "
         "\"key\", "
         "\"key\": \"a\"}]}",
         "events[1]: key A goes down while it is already held"},
        {"{\"events\": [{\"frame\": 1, \"type\": \"key\", \"key\": \"A\", \"hold\": 0}]}",
         "\"hold\" must be from 1"},
        {"{\"events\": [7]}", "events[0]: an event must be an object"},
        {"{\"events\": {}}", "script.json: \"events\" must be a list"},
        {"[]", "the file must hold an object"},
        {"{\"events\": [], \"coordinates\": \"inches\"}", "\"coordinates\" must be"},
        {"{\"events\": [], \"speed\": 2}", "unknown field \"speed\""},
        {"{\"events\": [], \"clock\": 0.5}", "\"clock\" must be a list of seconds"},
        {"{\"events\": [], \"clock\": [0.5, 0.25]}", "clock[1] must be a number of seconds"},
        {"{\"events\": [], \"clock\": [-1]}", "clock[0] must be a number of seconds"},
        {"{\"events\": [], \"clock\": [0.1, \"0.2\"]}", "clock[1] must be a number of seconds"},
        {"", "script.json:1:1: syntax error"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(c.text, "script.json", &error)) << c.text;
        // Only a part of the message is compared, so many cases leave out the file name and
        // position in front of it.
        EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
    }
}

TEST(ScriptedInput, LoadReportsAMissingFile) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Load("/nonexistent/input.json", &error));
    EXPECT_THAT(error, HasSubstr("/nonexistent/input.json: cannot open"));
}

TEST(ScriptedInput, LoadReadsAFile) {
    const std::string path = ::testing::TempDir() + "scripted_input_test.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(path) << R"({"events": [{"frame": 3, "type": "key", "key": "Space"}]})";
    std::string error;
    auto s = ScriptedInput::Load(path, &error);
    ASSERT_TRUE(s) << error;
    // One "key" event counts as two entries, the press and the release, even with no "hold" given.
    EXPECT_EQ(s->entries().size(), 2u);
    EXPECT_FALSE(s->usesTouches());
}

}  // namespace
}  // namespace engine
