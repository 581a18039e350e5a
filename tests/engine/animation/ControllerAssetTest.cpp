/*
 * Checks how controllers are loaded as assets and how bad content is reported. Tests that load by
 * path use a harness pointed at the fixtures folder; the table of mistakes goes directly to
 * AnimatorController::FromJson and needs no files. A failed load gives null together with a
 * message that names the faulty field, through the log for assets and through the error string for
 * FromJson.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimationRig.h"
#include "TestPaths.h"
#include "engine/core/Instantiate.h"
#include "engine/resources/Resources.h"

using namespace engine;
using namespace animtest;
using ::testing::HasSubstr;

namespace {

test::HarnessOptions FixtureAssets() {
    test::HarnessOptions o;
    // The path is joined from adjacent string literals at compile time, so LS_SOURCE_DIR has to
    // expand to a quoted string.
    o.assetsDir = LS_SOURCE_DIR "/tests/engine/animation/fixtures";
    o.install = InstallAnimation;
    return o;
}

TEST(AnimatorControllerAsset, LoadsByPathWithClipsFromOtherFiles) {
    test::Harness h(FixtureAssets());
    RegisterEventLog();
    // Load gives a raw pointer that the test never deletes, unlike the unique_ptr from Controller
    // in the rig header.
    auto* c = Resources::Load<AnimatorController>("Anim/Waver");
    ASSERT_TRUE(c);
    // The same file also reads as plain JSON data.
    ASSERT_TRUE(Resources::Load<JsonAsset>("Anim/Waver"));
    // Equal pointers show that the path with its extension finds the asset already loaded, and
    // that reading the file as JsonAsset in between did not replace it.
    EXPECT_EQ(Resources::Load<AnimatorController>("Anim/Waver.json"), c);
    Rig rig = MakeRig(c);
    rig.animator->Play("Wave");
    h.Step(1);
    EXPECT_FLOAT_EQ(rig.arm->localScale().y, 2.0f);
}

TEST(AnimatorControllerAsset, BrokenFileIsReportedAndYieldsNull) {
    test::Harness h(FixtureAssets());
    // The fixture has a transition to a state that does not exist. Null alone could also mean a
    // missing file, so the logged field path is checked as well.
    EXPECT_EQ(Resources::Load<AnimatorController>("Anim/Broken"), nullptr);
    EXPECT_TRUE(
        h.log().Contains(LogLevel::Error, "layers[0].states[0].transitions[0].to: no state named 'Nowhere'"));
}

TEST(AnimatorControllerAsset, BadContentNamesTheField) {
    test::Harness h({.install = InstallAnimation});
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row is well-formed JSON with a mistake in its content, paired with a part of the
    // expected message. Rows cover structure, parameters, conditions, clips and events; for
    // example, an event at 2 s in a clip of length 1 is refused because it could not be reached.
    const Case cases[] = {
        {R"({"layers": []})", "layers: a controller needs at least one layer"},
        {R"({"parameters": [{"name": "A", "type": "vector"}], "layers": [{"states": [{"name": "S"}]}]})",
         "parameters[0].type: unknown parameter type 'vector'"},
        {R"({"parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "int"}],
             "layers": [{"states": [{"name": "S"}]}]})",
         "parameters[1].name: a second parameter named 'A'"},
        {R"({"layers": [{"states": [{"name": "S", "transitions": [{"to": "S"}]}]}]})",
         "layers[0].states[0].transitions[0]: a transition needs a condition or an exit time"},
        {R"({"parameters": [{"name": "F", "type": "float"}],
             "layers": [{"states": [{"name": "S", "transitions": [
               {"to": "S", "conditions": [{"parameter": "F", "mode": "equals", "threshold": 1}]}]}]}]})",
         "a float parameter is compared with greater or less"},
        {R"({"parameters": [{"name": "B", "type": "bool"}],
             "layers": [{"states": [{"name": "S", "transitions": [
               {"to": "S", "conditions": [{"parameter": "B", "mode": "greater", "threshold": 1}]}]}]}]})",
         "'greater' does not apply to the Bool parameter 'B'"},
        {R"({"layers": [{"states": [{"name": "S", "transitions": [
               {"to": "S", "conditions": [{"parameter": "Nope"}]}]}]}]})",
         "conditions[0].parameter: no parameter named 'Nope'"},
        {R"({"layers": [{"states": [{"name": "S", "clip": "Missing/Clip"}]}]})",
         "layers[0].states[0].clip: no clip 'Missing/Clip'"},
        {R"({"clips": {"C": {"curves": [{"property": "localPosition", "keys": [{"t": 0, "v": [1, 2]}]}]}},
             "layers": [{"states": [{"name": "S", "clip": "C"}]}]})",
         "clips.C: curves[0].keys[0].v: expected 3 numbers"},
        {R"({"clips": {"C": {"curves": [{"property": "localPosition",
                                          "keys": [{"t": 1, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 0, 0]}]}]}},
             "layers": [{"states": [{"name": "S", "clip": "C"}]}]})",
         "key times must increase"},
        {R"({"clips": {"C": {"curves": [{"property": "colour", "keys": [{"t": 0, "v": [0, 0, 0]}]}]}},
             "layers": [{"states": [{"name": "S", "clip": "C"}]}]})",
         "unknown property 'colour'"},
        {R"({"clips": {"C": {"length": 1, "events": [{"time": 2, "function": "Late"}]}},
             "layers": [{"states": [{"name": "S", "clip": "C"}]}]})",
         "the event 'Late' lies after the end of the clip"},
        {R"({"clips": {"C": {"events": [{"time": 0, "function": "F", "int": 1, "string": "x"}]}},
             "layers": [{"states": [{"name": "S", "clip": "C"}]}]})",
         "an event passes at most one of int, float and string"},
        {R"([1, 2])", "expected a controller object"},
    };
    for (const Case& c : cases) {
        std::string err;
        // err is new for each row, so a message from an earlier row cannot satisfy the check
        // below.
        auto parsed = AnimatorController::FromJson(nlohmann::json::parse(c.json), err);
        EXPECT_EQ(parsed, nullptr) << c.json;
        // A substring match, since some rows leave out the field path that stands in front of the
        // message.
        EXPECT_THAT(err, HasSubstr(c.error)) << c.json;
    }
}

}  // namespace

namespace {

TEST(AnimatorControllerAsset, TemplateNamesItsControllerByPath) {
    test::Harness h(FixtureAssets());
    GameObject* original = Resources::LoadTemplate("Prefabs/Waver");
    // On failure the logged errors are printed, because a null template by itself does not tell
    // what went wrong.
    ASSERT_TRUE(original) << testing::PrintToString(h.log().Errors());
    // The instance is what gets played and posed below, not the template itself.
    GameObject* waver = Instantiate(original);
    auto* animator = waver->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    // Compares addresses: the path in the template must lead to the same loaded controller as a
    // direct load, not to a second copy.
    ASSERT_EQ(animator->runtimeAnimatorController(), Resources::Load<AnimatorController>("Anim/Waver"));
    EXPECT_FLOAT_EQ(animator->speed, 2.0f);
    animator->Play("Wave");
    h.Step(1);
    EXPECT_FLOAT_EQ(waver->transform()->Find("Body/Arm")->localScale().x, 2.0f);
    // Checked last, so it also covers errors logged while instantiating, playing and stepping.
    EXPECT_TRUE(h.log().Errors().empty());
}

}  // namespace
