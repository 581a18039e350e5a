/*
 * Drives an Animator through one hand-written controller and checks the state it is in, its
 * parameters and the pose it gives the bones. Tests set parameters or call Play, advance time with
 * UpdateAnimation or whole frames with Step, then read the state name or a bone's transform.
 * Parameter changes show up in the state only after an update, while Play shows at once. Clips
 * with constant curves, such as y = 0 in Idle and y = 1 in Run, let a bone position tell which
 * state is posing.
 */
#include <functional>

#include <gtest/gtest.h>

#include "AnimationRig.h"
#include "engine/math/Mathf.h"

using namespace engine;
using namespace animtest;

namespace {

// Idle ⇄ Run on Move (or Angle > 0.5, or Level == 3); Attack on a trigger and back at its
// end; Hurt from any state; a cross-faded Walk; an upper layer that can wave the arm.
const char* kHeroController = R"({
  "parameters": [
    {"name": "Move", "type": "bool"},
    {"name": "Attack", "type": "trigger"},
    {"name": "Hurt", "type": "trigger"},
    {"name": "Angle", "type": "float"},
    {"name": "Level", "type": "int"},
    {"name": "Walk", "type": "bool"},
    {"name": "Wave", "type": "bool"}
  ],
  "clips": {
    "Idle": {"loop": true, "length": 1,
             "curves": [{"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}]}]},
    "Run": {"loop": true, "length": 0.5,
            "curves": [{"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 1, 0]}]}]},
    "Attack": {"length": 1,
               "curves": [{"path": "Body/Arm", "property": "localEulerAngles",
                           "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 90]}]}]},
    "Hurt": {"length": 0.2},
    "Wave": {"loop": true, "length": 1,
             "curves": [{"path": "Body/Arm", "property": "localScale", "keys": [{"t": 0, "v": [3, 3, 3]}]}]}
  },
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "clip": "Idle", "transitions": [
         {"to": "Run", "duration": 0, "conditions": [{"parameter": "Move"}]},
         {"to": "Run", "duration": 0, "conditions": [{"parameter": "Angle", "mode": "greater", "threshold": 0.5}]},
         {"to": "Run", "duration": 0, "conditions": [{"parameter": "Level", "mode": "equals", "threshold": 3}]},
         {"to": "Run", "duration": 0.5, "conditions": [{"parameter": "Walk"}]},
         {"to": "Attack", "duration": 0, "conditions": [{"parameter": "Attack"}]}
       ]},
       {"name": "Run", "clip": "Run", "transitions": [
         {"to": "Idle", "duration": 0, "conditions": [{"parameter": "Move", "mode": "ifNot"},
                                                      {"parameter": "Walk", "mode": "ifNot"}]}
       ]},
       {"name": "Attack", "clip": "Attack", "transitions": [
         {"to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 1}
       ]},
       {"name": "Hurt", "clip": "Hurt", "transitions": [
         {"to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 1}
       ]}
     ],
     "anyState": [
       {"to": "Hurt", "duration": 0, "canTransitionToSelf": false, "conditions": [{"parameter": "Hurt"}]}
     ]},
    {"name": "Upper", "weight": 0.5, "defaultState": "Still",
     "states": [
       {"name": "Still"},
       {"name": "Wave", "clip": "Wave"}
     ]}
  ]
})";

// GoogleTest builds a new fixture for each test, so harness, controller and rig start fresh and no
// parameter or log entry carries over.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEventLog();
        controller = Controller(kHeroController);
        ASSERT_TRUE(controller);
        rig = MakeRig(controller.get());
    }
    // Names the state being left while a cross-fade runs; the target shows here only when the fade
    // is done.
    std::string State(int layer = 0) const { return rig.animator->GetCurrentAnimatorStateInfo(layer).name; }

    test::Harness h{{.install = InstallAnimation}};
    std::unique_ptr<AnimatorController> controller;
    Rig rig;
};

TEST_F(AnimatorTest, TransitionsFollowTheirConditions) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    // Each row changes at most one parameter. The two float rows sit on either side of the limit:
    // 0.5 is not greater than the threshold 0.5, so Idle stays, while 0.51 passes.
    const Case cases[] = {
        {"nothing set", [](Animator&) {}, "Idle"},
        {"bool true", [](Animator& a) { a.SetBool("Move", true); }, "Run"},
        {"float below threshold", [](Animator& a) { a.SetFloat("Angle", 0.5f); }, "Idle"},
        {"float above threshold", [](Animator& a) { a.SetFloat("Angle", 0.51f); }, "Run"},
        {"int not equal", [](Animator& a) { a.SetInteger("Level", 2); }, "Idle"},
        {"int equal", [](Animator& a) { a.SetInteger("Level", 3); }, "Run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.animator->SetController(controller.get());  // fresh state and parameters
        c.set(*rig.animator);
        rig.animator->UpdateAnimation(0.01f);
        EXPECT_EQ(State(), c.expected);
    }
    // And back once every condition of the return transition holds.
    rig.animator->SetBool("Move", true);
    rig.animator->UpdateAnimation(0.01f);
    rig.animator->SetBool("Move", false);
    // Level is still 3 from the last case, which would lead from Idle straight back to Run. Idle
    // is the expected result because one update takes a single transition here.
    rig.animator->UpdateAnimation(0.01f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(rig.body->localPosition().y, 0.0f);
}

TEST_F(AnimatorTest, FrameLoopDrivesTheAnimator) {
    rig.animator->SetBool("Move", true);
    // A whole engine frame instead of a direct UpdateAnimation call: the transition has duration
    // 0, so state and pose must both have switched after this one frame.
    h.Step(1);
    EXPECT_EQ(State(), "Run");
    EXPECT_FLOAT_EQ(rig.body->localPosition().y, 1.0f);
    rig.animator->SetEnabled(false);
    rig.animator->SetEnabled(true);
    // A re-enabled animator starts over, parameters included.
    EXPECT_FALSE(rig.animator->GetBool("Move"));
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransition) {
    rig.animator->SetTrigger("Attack");
    EXPECT_TRUE(rig.animator->GetBool("Attack"));
    rig.animator->UpdateAnimation(0.01f);
    EXPECT_EQ(State(), "Attack");
    // Taking the transition clears the trigger. Were it still set, Idle would start Attack again
    // as soon as Attack ended.
    EXPECT_FALSE(rig.animator->GetBool("Attack"));
    // Attack ends at its exit time and does not start again.
    rig.animator->UpdateAnimation(1.0f);
    // Attack started at time 0, so the 1.0 s step lands exactly on exit time 1; reaching the exit
    // time is enough, it need not be passed.
    EXPECT_EQ(State(), "Idle");
    // Another 2.5 s in Idle gives a leftover trigger plenty of updates to show itself.
    for (int i = 0; i < 5; ++i) rig.animator->UpdateAnimation(0.5f);
    EXPECT_EQ(State(), "Idle");

    // No transition from Run uses Attack: the trigger waits until it is reset.
    rig.animator->SetBool("Move", true);
    rig.animator->UpdateAnimation(0.01f);
    rig.animator->SetTrigger("Attack");
    rig.animator->UpdateAnimation(0.1f);
    EXPECT_EQ(State(), "Run");
    EXPECT_TRUE(rig.animator->GetBool("Attack"));
    rig.animator->ResetTrigger("Attack");
    rig.animator->SetBool("Move", false);
    rig.animator->UpdateAnimation(0.01f);
    // The first update goes from Run to Idle; this second one would go on to Attack if
    // ResetTrigger had left the trigger set.
    rig.animator->UpdateAnimation(0.01f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeEndsTheStateAtItsEnd) {
    rig.animator->SetTrigger("Attack");
    rig.animator->UpdateAnimation(0.01f);
    ASSERT_EQ(State(), "Attack");
    // The 0.01 s step that entered Attack does not count towards its time, so 0.9 s of the 1 s
    // clip gives 0.9 and not 0.91.
    rig.animator->UpdateAnimation(0.9f);
    EXPECT_EQ(State(), "Attack");
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.9f, 1e-5f);
    rig.animator->UpdateAnimation(0.2f);
    EXPECT_EQ(State(), "Idle");
    // The step went to 1.1, past the exit time of 1, but the extra 0.1 s is dropped and Idle
    // begins at 0.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, AnyStateTransitionInterruptsButNotItself) {
    rig.animator->SetBool("Move", true);
    rig.animator->UpdateAnimation(0.01f);
    rig.animator->SetTrigger("Hurt");
    rig.animator->UpdateAnimation(0.01f);
    EXPECT_EQ(State(), "Hurt");
    // Hurt lasts 0.2 s, so this step and the next add up to 0.1 s, half a pass. A restart in
    // between would leave a smaller value.
    rig.animator->UpdateAnimation(0.05f);
    rig.animator->SetTrigger("Hurt");
    rig.animator->UpdateAnimation(0.05f);
    // Still the same pass: Hurt did not restart itself, and the trigger waits.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    // The any-state transition has canTransitionToSelf off, so it is not taken from Hurt and does
    // not use up the trigger.
    EXPECT_TRUE(rig.animator->GetBool("Hurt"));
}

TEST_F(AnimatorTest, PlayAtANormalizedTimePosesTheBones) {
    rig.animator->Play("Attack", 0, 0.5f);
    // Read before any update: Play switches the state immediately. The name matches both alone and
    // with its own layer in front, but not with another layer's name.
    AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_TRUE(info.IsName("Base.Attack"));
    EXPECT_FALSE(info.IsName("Upper.Attack"));
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    // A zero step moves no time but still writes the pose: halfway through a turn from 0 to 90
    // degrees is 45.
    rig.animator->UpdateAnimation(0);
    EXPECT_NEAR(rig.arm->localEulerAngles().z, 45.0f, 1e-3f);
    // Through the frame loop, and from another state.
    rig.animator->Play("Idle");
    // Layer -1 leaves the choice of layer to the name, which carries the Base prefix.
    rig.animator->Play("Base.Attack", -1, 0.25f);
    h.Step(1);
    // One frame adds 1/60 s to the start at 0.25, so the arm stands at about 0.2667 of the turn,
    // or 24 degrees.
    EXPECT_NEAR(rig.arm->localEulerAngles().z, 90.0f * (0.25f + 1.0f / 60.0f), 1e-2f);
    // An unknown state changes nothing.
    rig.animator->Play("Fly", 0, 0.0f);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "State could not be found: 'Fly'"));
    EXPECT_EQ(State(), "Attack");
}

TEST_F(AnimatorTest, CrossFadeBlendsThePose) {
    rig.animator->SetBool("Walk", true);
    // This step only starts the fade of 0.5 s; Idle stays current and Run is reported as the next
    // state.
    rig.animator->UpdateAnimation(0.01f);
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(rig.animator->GetNextAnimatorStateInfo(0).name, "Run");
    rig.animator->UpdateAnimation(0.25f);
    // 0.25 s of 0.5 s is half the fade, and half way between y = 0 and y = 1 is 0.5. Counting the
    // starting step too would give 0.52, outside the tolerance.
    EXPECT_NEAR(rig.body->localPosition().y, 0.5f, 1e-4f);
    // Brings the fade to 0.55 s, beyond its 0.5 s, so Run takes over completely.
    rig.animator->UpdateAnimation(0.3f);
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    EXPECT_EQ(State(), "Run");
    EXPECT_FLOAT_EQ(rig.body->localPosition().y, 1.0f);
}

TEST_F(AnimatorTest, UpperLayerBlendsByItsWeight) {
    ASSERT_EQ(rig.animator->layerCount(), 2);
    EXPECT_EQ(rig.animator->GetLayerIndex("Upper"), 1);
    rig.animator->Play("Wave", 1, 0.0f);
    // Repeated because blending must start from the rest scale each frame. Starting from the
    // previous result would creep towards 3: 2, then 2.5, then 2.75.
    for (int i = 0; i < 3; ++i) {
        rig.animator->UpdateAnimation(0.01f);
        EXPECT_NEAR(rig.arm->localScale().x, 2.0f, 1e-5f);  // rest 1 → 3 at weight 0.5, every frame
    }
    rig.animator->SetLayerWeight(1, 1.0f);
    rig.animator->UpdateAnimation(0.01f);
    EXPECT_NEAR(rig.arm->localScale().x, 3.0f, 1e-5f);
    // The layers keep separate states: playing Wave on layer 1 leaves Base in Idle.
    EXPECT_EQ(State(0), "Idle");
    EXPECT_EQ(State(1), "Wave");
}

TEST_F(AnimatorTest, UndeclaredOrMistypedParameterChangesNothing) {
    auto params = rig.animator->parameters();
    EXPECT_TRUE(rig.animator->HasParameter("Angle"));
    EXPECT_FALSE(rig.animator->HasParameter("Speed"));
    rig.animator->SetFloat("Speed", 3.0f);
    // Compares the complete list of warnings, so the HasParameter query for Speed above must not
    // have logged one; only the write does.
    EXPECT_EQ(h.log().Texts(LogLevel::Warning),
              std::vector<std::string>{"Parameter 'Speed' does not exist."});
    // The failed write must not add the parameter as a side effect, hence the count from before
    // it.
    EXPECT_EQ(rig.animator->parameterCount(), static_cast<int>(params.size()));
    EXPECT_FALSE(rig.animator->HasParameter("Speed"));
    // A float written to a bool does not flip it.
    rig.animator->SetFloat("Move", 1.0f);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "Parameter 'Move' is a Bool parameter, not a Float."));
    rig.animator->UpdateAnimation(0.01f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(rig.animator->GetBool("Move"));
}

TEST_F(AnimatorTest, WithoutControllerNothingHappens) {
    Animator* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetBool("Move", true);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "Animator is not playing an AnimatorController"));
    // With no controller there is no state to describe, so the name comes back empty and the
    // frames below must pass without trouble.
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).name, "");
    h.Step(2);
    EXPECT_EQ(bare->parameterCount(), 0);
}

}  // namespace

namespace {

// Rigs sharing one clip at different times each get their own pose: the clip's tracks remember
// the last angles they turned into a rotation, and that must never leak from one rig to the next.
TEST_F(AnimatorTest, RigsSharingAClipAtDifferentTimesPoseTheirOwnBones) {
    Rig other = MakeRig(controller.get());
    // The pairs cover different times, equal times and a rig moving to the time the other one just
    // used: in the second row the first rig goes to 0.75, where the other already was.
    const float times[][2] = {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.5f, 0.25f}, {0.5f, 0.5f}, {0.9f, 0.0f}};
    for (const auto& t : times) {
        rig.animator->Play("Attack", 0, t[0]);
        other.animator->Play("Attack", 0, t[1]);
        // Both rigs are placed first and then posed back to back, so the shared tracks jump
        // between two times within a row. The first row expects 22.5 and 67.5 degrees.
        rig.animator->UpdateAnimation(0);
        other.animator->UpdateAnimation(0);
        EXPECT_NEAR(rig.arm->localEulerAngles().z, 90.0f * t[0], 1e-3f) << t[0] << " / " << t[1];
        EXPECT_NEAR(other.arm->localEulerAngles().z, 90.0f * t[1], 1e-3f) << t[0] << " / " << t[1];
    }
}

}  // namespace
