#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimationRig.h"

using namespace engine;
using namespace animtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Killer : Behaviour {
    LS_COMPONENT(Killer, Behaviour)
    void Stomp() { Object::Destroy(gameObject()); }
};

// Loop: Stomp at 0.5 s of a 1 s pass. Throw: events with arguments, one at the very start.
const char* kEventController = R"({
  "parameters": [{"name": "Throw", "type": "trigger"}],
  "clips": {
    "Loop": {"loop": true, "length": 1, "events": [{"time": 0.5, "function": "Stomp"}]},
    "Throw": {"length": 1, "events": [
      {"time": 0.6, "function": "Shake", "float": 0.25},
      {"time": 0, "function": "PickUp", "int": 7},
      {"time": 0.9, "function": "Vanish"}
    ]}
  },
  "layers": [{"name": "Base", "states": [
    {"name": "Loop", "clip": "Loop", "transitions": [
      {"to": "Throw", "duration": 0, "conditions": [{"parameter": "Throw"}]}
    ]},
    {"name": "Throw", "clip": "Throw"}
  ]}]
})";

class AnimationEvents : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEventLog();
        controller = Controller(kEventController);
        ASSERT_TRUE(controller);
        rig = MakeRig(controller.get());
    }
    test::Harness h{{.install = InstallAnimation}};
    std::unique_ptr<AnimatorController> controller;
    Rig rig;
};

TEST_F(AnimationEvents, FireOncePerCrossingAlsoAcrossTheWrap) {
    Animator& a = *rig.animator;
    struct Step {
        float seconds;
        size_t callsAfter;
    };
    const Step steps[] = {
        {0.4f, 0},  // 0.0 → 0.4
        {0.1f, 1},  // → 0.5: lands exactly on the event
        {0.0f, 1},  // a zero step does not repeat it
        {0.3f, 1},  // → 0.8
        {0.5f, 1},  // → 1.3: wrapped, the next pass's event not reached yet
        {0.3f, 2},  // → 1.6
        {1.0f, 3},  // → 2.6: one whole pass in one frame fires once
        {2.0f, 5},  // → 4.6: two passes, two events
    };
    for (const Step& s : steps) {
        a.UpdateAnimation(s.seconds);
        EXPECT_EQ(rig.events->calls.size(), s.callsAfter) << "after a step of " << s.seconds;
    }
    EXPECT_THAT(h.log().Errors(), IsEmpty());
}

TEST_F(AnimationEvents, ArgumentsReachTheRegisteredMethods) {
    rig.animator->SetTrigger("Throw");
    rig.animator->UpdateAnimation(0.01f);
    rig.animator->UpdateAnimation(0.0f);  // the event at the start fires on entry only
    EXPECT_THAT(rig.events->calls, ElementsAre("PickUp 7"));
    rig.animator->UpdateAnimation(0.7f);
    EXPECT_THAT(rig.events->calls, ElementsAre("PickUp 7", "Shake 25"));
    // A method nobody offers is reported, not ignored.
    rig.animator->UpdateAnimation(0.3f);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "'Vanish' AnimationEvent has no receiver"));
    // The clip does not loop: later frames fire nothing more.
    rig.animator->UpdateAnimation(2.0f);
    EXPECT_EQ(rig.events->calls.size(), 2u);
}

TEST_F(AnimationEvents, HandlerMayDestroyTheCharacter) {
    ComponentRegistry::Get().Register<Killer>().Method("Stomp", &Killer::Stomp);
    rig.root->AddComponent<Killer>();
    Ref<GameObject> root = rig.root;
    rig.animator->UpdateAnimation(0.6f);
    rig.animator->UpdateAnimation(1.0f);  // still safe while the destruction is pending
    h.Step(1);
    EXPECT_FALSE(root);
}

}  // namespace
