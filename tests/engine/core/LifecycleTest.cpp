/*
 * Steps an engine frame by frame and checks the order in which behaviours get their callbacks, and
 * how coroutines, delayed calls and destruction follow the clock. The fixture's harness advances
 * time in 1/60 s frames, while probes append events to a journal that Filter reads back by label.
 * The journal is shared, so it is cleared before each test, and again within a test when only
 * later events matter. Expected counts are worked out from the frame length, the 0.02 s fixed step
 * and the time scale.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Time.h"
#include "harness/Harness.h"

using namespace engine;
using namespace engine::test;
using ::testing::ElementsAre;

namespace {

// Counts fixed steps and records the delta time seen inside them. FixedUpdate writes through both
// pointers without a check, so they must be set before the first frame that has a fixed step.
struct Counter : Behaviour {
    LS_COMPONENT(Counter, Behaviour)
    int* steps = nullptr;
    float* delta = nullptr;
    void FixedUpdate() override {
        ++*steps;
        *delta = Time::deltaTime();
    }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // Events left by an earlier test would otherwise show up in this one's filters.
        Journal().clear();
        RegisterProbes();
    }
    // A member, so each test gets its own harness: gtest builds a new fixture object for every
    // test.
    Harness h;
};

// The label is set after Awake and OnEnable have run, so a filter on the given label starts at
// Start.
Probe* AddProbe(GameObject* go, const std::string& label) {
    auto* p = go->AddComponent<Probe>();
    p->label = label;
    return p;
}

TEST_F(Lifecycle, FirstFrameOrderAndAwakeInsideAddComponent) {
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    // Awake and OnEnable ran inside AddComponent, before the label could even be set.
    EXPECT_THAT(Filter("probe"), ElementsAre("Awake", "OnEnable"));
    p->label = "a";
    h.Step(1);
    // 1/60 s frames with a 0.02 s fixed step: the first frame has no fixed step.
    EXPECT_THAT(Filter("a"), ElementsAre("Start", "Update", "LateUpdate"));
    Journal().clear();
    // Two frames make 0.0333 s, which passes the 0.02 s mark once, hence a single FixedUpdate
    // ahead of Update. Start does not come again.
    h.Step(1);
    EXPECT_THAT(Filter("a"), ElementsAre("FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    Probe* spawner = AddProbe(GameObject::Create("S"), "s");
    spawner->onUpdate = [](Probe& self) {
        // Clearing the hook keeps the next frame from spawning a second object under the same
        // label.
        self.onUpdate = nullptr;
        AddProbe(GameObject::Create("N"), "n");
    };
    h.Step(1);
    EXPECT_TRUE(Filter("n").empty());  // Awake and OnEnable ran under the default label
    h.Step(1);
    auto n = Filter("n");
    // Guards the two index accesses below, which would run past the end of a shorter list.
    ASSERT_GE(n.size(), 2u);
    EXPECT_EQ(n[0], "Start");
    // Start comes before the first FixedUpdate as well, not just before the first Update.
    EXPECT_EQ(n[1], "FixedUpdate");
}

TEST_F(Lifecycle, DeactivationSendsOnDisableStopsCoroutinesAndReactivationResumesPhases) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    Probe* p = AddProbe(child, "c");
    int ticks = 0;
    // The counter is a parameter rather than a capture: a coroutine frame keeps its parameters,
    // but reaches captures through the closure object. Only the reference is stored, so ticks must
    // outlive the coroutine.
    auto loop = [](int& n) -> Coroutine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    p->StartCoroutine(loop(ticks));
    h.Step(3);
    EXPECT_EQ(ticks, 4);  // once at start, then once a frame
    Journal().clear();
    // Only the parent is switched off. The child keeps its own active flag but is inactive through
    // its parent, and that is enough to send OnDisable and end its coroutine.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_THAT(Filter("c"), ElementsAre("OnDisable"));
    h.Step(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(h.engine().runningCoroutines(), 0u);
    EXPECT_TRUE(Filter("c").size() == 1);  // no Update while inactive
    parent->SetActive(true);
    h.Step(1);
    // Start is missing because it already ran. FixedUpdate is missing because this seventh frame
    // covers 0.1 s to 0.1167 s, short of the next fixed step at 0.12 s.
    EXPECT_THAT(Filter("c"), ElementsAre("OnDisable", "OnEnable", "Update", "LateUpdate"));
    EXPECT_EQ(ticks, 4);  // coroutines do not come back
}

TEST_F(Lifecycle, DisabledBehaviourKeepsCoroutinesButGetsNoUpdate) {
    Probe* p = AddProbe(GameObject::Create("A"), "a");
    int ticks = 0;
    auto loop = [](int& n) -> Coroutine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    p->StartCoroutine(loop(ticks));
    // Disabled before the first frame, so Start has not run yet. Clearing the journal afterwards
    // removes the OnDisable event, and the empty filter at the end shows that Start was held back
    // too.
    p->SetEnabled(false);
    Journal().clear();
    h.Step(2);
    // One tick inside StartCoroutine plus one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(Filter("a").empty());
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithChildrenAndNullsRefs) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    AddProbe(parent, "p");
    Probe* cp = AddProbe(child, "c");
    // A Ref turns false once its target is destroyed. One is kept for each kind of object that has
    // to go: both game objects, a component and a transform.
    Ref<GameObject> rp = parent, rc = child;
    Ref<Probe> rcp = cp;
    Ref<Transform> rt = child->transform();
    // The destruction is requested from the child's own Update, so the child is still running when
    // its parent is marked.
    cp->onUpdate = [parent](Probe&) { Object::Destroy(parent); };
    h.Step(1);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rcp);
    EXPECT_FALSE(rt);
    auto c = Filter("c");
    // Destroyed during Update: LateUpdate still ran this frame, then OnDisable and OnDestroy.
    EXPECT_THAT(c, ElementsAre("Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"));
}

TEST_F(Lifecycle, DestroyWithDelayFollowsScaledTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> r = go;
    Time::SetTimeScale(0.5f);
    // At half speed one scaled second lasts 2 real seconds. After 1.9 s only 0.95 has passed and
    // the object lives; after 2.1 s it is 1.05 and the object is gone.
    Object::Destroy(go, 1.0f);
    h.StepSeconds(1.9);
    EXPECT_TRUE(r);
    h.StepSeconds(0.2);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("A");
    Probe* p = AddProbe(go, "a");
    Ref<Probe> rp = p;
    Object::Destroy(p);
    h.Step(1);
    EXPECT_FALSE(rp);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // Destroy was called before the first frame, yet the probe still gets Start and that whole
    // frame before it is disabled and destroyed.
    EXPECT_THAT(Filter("a"), ElementsAre("Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"));
}

TEST_F(Lifecycle, IdleBehavioursAreNotVisited) {
    GameObject* go = GameObject::Create("A");
    auto* idle = go->AddComponent<Idle>();
    EXPECT_EQ(idle->phases(), kPhaseNone);
    EXPECT_EQ(go->AddComponent<Probe>()->phases(), kPhaseUpdate | kPhaseFixedUpdate | kPhaseLateUpdate);
}

TEST_F(Lifecycle, InvokeFollowsScaledTimeWhileRealTimeCoroutineDoesNot) {
    Probe* p = AddProbe(GameObject::Create("A"), "a");
    Time::SetTimeScale(0.2f);
    double resumedAt = -1;
    p->Invoke("Ping", 1.0f);
    auto wait = [](double& at) -> Coroutine {
        co_await WaitForSecondsRealtime{1.0f};
        at = Time::realtimeSinceStartupAsDouble();
    };
    p->StartCoroutine(wait(resumedAt));
    EXPECT_TRUE(p->IsInvoking("Ping"));
    // Six real seconds cover both waits: the realtime one ends at 1 s and the scaled one at 5 s.
    // The tolerances below allow for resuming on a frame boundary rather than at the exact moment.
    h.StepSeconds(6.0);
    auto events = Filter("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Ping"), 1);
    EXPECT_NEAR(resumedAt, 1.0, 1.5 / 60);
    // 1 scaled second at 0.2 is 5 real seconds.
    EXPECT_NEAR(p->pingedAt, 5.0, 2.5 / 60);
    EXPECT_FALSE(p->IsInvoking("Ping"));
}

TEST_F(Lifecycle, InvokeOfAnUnknownMethodIsAnErrorNotACrash) {
    Probe* p = AddProbe(GameObject::Create("A"), "a");
    // The call itself is accepted; the unknown name has to appear in the log once frames have run.
    p->Invoke("NoSuchMethod", 0);
    h.Step(2);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Probe.NoSuchMethod"));
}

TEST_F(Lifecycle, CoroutineWaitsAndNesting) {
    Probe* p = AddProbe(GameObject::Create("A"), "a");
    std::vector<std::string> seen;
    auto inner = [](std::vector<std::string>& s) -> Coroutine {
        s.push_back("inner-start");
        co_await WaitForSeconds{0.5f};
        s.push_back("inner-end");
    };
    bool flag = false;
    // This lambda captures flag, and the running coroutine reads it through the closure, so outer
    // must remain a named local that outlives the coroutine.
    auto outer = [&](std::vector<std::string>& s) -> Coroutine {
        s.push_back("outer-start");
        co_await inner(s);
        s.push_back("after-inner");
        co_await WaitUntil{[&] { return flag; }};
        s.push_back("after-until");
    };
    p->StartCoroutine(outer(seen));
    // StartCoroutine runs straight through the nested call up to the first real wait, before any
    // frame is stepped.
    EXPECT_THAT(seen, ElementsAre("outer-start", "inner-start"));
    h.StepSeconds(0.45);
    EXPECT_EQ(seen.size(), 2u);
    // That makes 0.55 s in all, past the 0.5 s wait. The parent resumes in the same step as its
    // child ends, then stops again at WaitUntil.
    h.StepSeconds(0.1);
    EXPECT_THAT(seen, ElementsAre("outer-start", "inner-start", "inner-end", "after-inner"));
    flag = true;
    h.Step(1);
    EXPECT_EQ(seen.back(), "after-until");
}

// Hand-overs between nested coroutines go through the engine's loop: a chain that never waits
// runs to its end at once, however long, and a child that throws or is stopped mid-wait lets
// its parent go on or takes the whole chain down with it.
TEST_F(Lifecycle, NestedCoroutinesHandOverWithoutGrowingTheStack) {
    Probe* p = AddProbe(GameObject::Create("A"), "a");
    std::vector<std::string> seen;
    // Static functions of a local struct, because Depth has to call itself by name and a plain
    // lambda cannot.
    struct Chain {
        static Coroutine Depth(std::vector<std::string>& s, int& leaves, int depth) {
            if (depth == 0) {
                ++leaves;
                co_return;
            }
            // The line after this runs while unwinding, so a depth of 3 records 1, then 2, then 3,
            // and reaches a single leaf.
            co_await Depth(s, leaves, depth - 1);
            s.push_back("back at " + std::to_string(depth));
        }
        static Coroutine Throws() {
            throw std::runtime_error("boom in a child");
            // Never reached, but it makes this function a coroutine. Without it the throw would
            // happen at the call, inside the parent's body, and not in a child being awaited.
            co_return;
        }
    };
    int leaves = 0;
    auto outer = [](std::vector<std::string>& s, int& leaves) -> Coroutine {
        co_await Chain::Depth(s, leaves, 3);
        s.push_back("chain done");
        // Far more hand-overs than a stack of nested resumes would survive.
        for (int i = 0; i < 200000; ++i) co_await Chain::Depth(s, leaves, 0);
        co_await Chain::Throws();
        s.push_back("after the throw");
        co_await NextFrame{};
        s.push_back("next frame");
    };
    p->StartCoroutine(outer(seen, leaves));
    // One leaf from the chain of depth 3 and 200000 from the loop, all inside StartCoroutine,
    // since nothing has waited yet.
    EXPECT_EQ(leaves, 200001);
    EXPECT_THAT(seen, ElementsAre("back at 1", "back at 2", "back at 3", "chain done", "after the throw"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "boom in a child"));
    h.Step(2);
    EXPECT_EQ(seen.back(), "next frame");
    EXPECT_EQ(h.engine().runningCoroutines(), 0u);

    // Stopped while its innermost child waits: every frame of the chain is let go.
    auto waiting = []() -> Coroutine { co_await WaitForSeconds{10.0f}; };
    // The child is taken by value, so it moves into the parent's frame and lives as long as that
    // frame does.
    auto parent = [](Coroutine child, bool& after) -> Coroutine {
        co_await std::move(child);
        after = true;
    };
    bool after = false;
    auto handle = p->StartCoroutine(parent(waiting(), after));
    h.Step(1);
    // A parent and the child it waits for count as one running coroutine.
    EXPECT_EQ(h.engine().runningCoroutines(), 1u);
    p->StopCoroutine(handle);
    // Longer than the child's 10 s wait, so a chain that had survived the stop would have set
    // after by now.
    h.StepSeconds(11);
    EXPECT_FALSE(after);
    EXPECT_EQ(h.engine().runningCoroutines(), 0u);
}

TEST_F(Lifecycle, ExceptionsInUpdateAndCoroutinesAreLoggedAndTheFrameGoesOn) {
    Probe* a = AddProbe(GameObject::Create("A"), "a");
    AddProbe(GameObject::Create("B"), "b");
    a->onUpdate = [](Probe&) { throw std::runtime_error("boom in update"); };
    auto thrower = []() -> Coroutine {
        // Waiting first makes the exception come out of a later frame instead of the
        // StartCoroutine call.
        co_await NextFrame{};
        throw std::runtime_error("boom in coroutine");
    };
    a->StartCoroutine(thrower());
    h.Step(3);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "boom in update"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "boom in coroutine"));
    auto b = Filter("b");
    // The other probe throws in all three frames, and this one still gets its Update in each.
    EXPECT_EQ(std::count(b.begin(), b.end(), "Update"), 3);
}

TEST_F(Lifecycle, FixedStepsFollowTimeScaleAndDeltaTimeIsTheStepInside) {
    int steps = 0;
    float seenDelta = 0;
    Probe* p = AddProbe(GameObject::Create("A"), "a");
    (void)p;
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    c->steps = &steps;
    c->delta = &seenDelta;
    h.StepSeconds(1.0);
    // One second holds 1 / 0.02 = 50 fixed steps. At a scale of 0.2 the same real second holds 0.2
    // / 0.02 = 10. The margin of one covers a step that falls on the edge of the span.
    EXPECT_NEAR(steps, 50, 1);
    EXPECT_FLOAT_EQ(seenDelta, Time::fixedDeltaTime());
    steps = 0;
    Time::SetTimeScale(0.2f);
    h.StepSeconds(1.0);
    EXPECT_NEAR(steps, 10, 1);
}

}  // namespace
