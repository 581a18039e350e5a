/*
 * Exercises delayed actions against the harness clock. Tests schedule callbacks, advance simulated
 * time and then read which labels ran and in which frame. Most go through the shared service,
 * whose entries outlive a scene change, and the last uses a component on its own object. Together
 * they pin down real-time delays, order by due time, survival of a throwing action and chaining
 * within one frame.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/DoActionDelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "harness/Harness.h"

using engine::Time;
using game::DoActionDelay;

namespace {

class DelayAction : public ::testing::Test {
protected:
    // The time scale is static state, so a test that leaves it at 0 or 0.2 would slow down the
    // tests that follow.
    void TearDown() override { Time::SetTimeScale(1); }
    engine::test::Harness h;
    std::vector<std::string> ran;
    std::vector<int> ranAtFrame;
    // The callback keeps its own copy of the label but reaches the two vectors through the
    // fixture, so it may run only while the fixture is alive. Each run appends to both vectors,
    // which keeps their indexes in step unless a test pushes to one directly.
    void Schedule(float delay, std::string label) {
        DoActionDelay::DelayAction(delay, [this, label] {
            ran.push_back(label);
            ranAtFrame.push_back(Time::frameCount());
        });
    }
};

TEST_F(DelayAction, CountsRealSecondsWhateverTheTimeScale) {
    struct Case {
        float timeScale;
    };
    for (Case c : {Case{1.0f}, Case{0.2f}, Case{0.0f}}) {
        SCOPED_TRACE(c.timeScale);
        ran.clear();
        Time::SetTimeScale(c.timeScale);
        h.Step();
        const double start = Time::realtimeSinceStartupAsDouble();
        const double scaledStart = Time::timeAsDouble();
        Schedule(1.0f, "due");
        // The two steps bracket the due time: nothing has run at 0.95 s, and the entry has run by
        // 1.05 s. At scale 0.2 the scaled clock moves only about 0.21 s meanwhile, and at scale 0
        // not at all.
        h.StepSeconds(0.95);
        EXPECT_TRUE(ran.empty());
        h.StepSeconds(0.1);
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_GE(Time::realtimeSinceStartupAsDouble() - start, 1.0);
        EXPECT_NEAR(Time::timeAsDouble() - scaledStart, 1.05 * c.timeScale, 0.05);
    }
}

TEST_F(DelayAction, RunsDueEntriesInListOrder) {
    Schedule(0.5f, "half");
    Schedule(0.2f, "fifth");
    Schedule(0.3f, "first of two");
    Schedule(0.3f, "second of two");
    h.StepSeconds(0.6);
    // Entries run by due time, not by the order of scheduling: 0.2, 0.3, 0.3, 0.5. The two equal
    // delays keep the order in which they were added.
    EXPECT_EQ(ran, (std::vector<std::string>{"fifth", "first of two", "second of two", "half"}));
}

TEST_F(DelayAction, AThrowingActionIsLoggedAndTheNextDueOneRunsInTheSameFrame) {
    int thrownAt = -1;
    DoActionDelay::DelayAction(0.1f, [&thrownAt] {
        thrownAt = Time::frameCount();
        throw std::runtime_error("boom in a delayed action");
    });
    Schedule(0.1f, "after");
    h.StepSeconds(0.2);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ranAtFrame[0], thrownAt);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "boom in a delayed action"));
    // The entry that threw must be gone as well; if it stayed pending, it would throw again on the
    // next frame.
    EXPECT_EQ(DoActionDelay::instance()->pendingCount(), 0u);
    // Nothing runs twice.
    h.StepSeconds(0.5);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(DelayAction, AnEntryAddedDuringTheWalkRunsInItWhenAlreadyDue) {
    DoActionDelay::DelayAction(0.1f, [this] {
        ranAtFrame.push_back(Time::frameCount());
        // A zero delay is due at once, so the running walk has to pick up an entry appended behind
        // its current position. The outer action records only its frame, which is why ran holds
        // one label while ranAtFrame holds two numbers.
        Schedule(0.0f, "chained");
    });
    h.StepSeconds(0.2);
    ASSERT_EQ(ran, std::vector<std::string>{"chained"});
    ASSERT_EQ(ranAtFrame.size(), 2u);
    EXPECT_EQ(ranAtFrame[0], ranAtFrame[1]);
}

TEST_F(DelayAction, TheServiceIsOneObjectThatSurvivesSceneLoads) {
    Schedule(0.5f, "across scenes");
    DoActionDelay* service = DoActionDelay::instance();
    EXPECT_EQ(service->gameObject()->name(), "DelayAction");
    h.LoadScene("Sandbox");
    EXPECT_EQ(DoActionDelay::instance(), service);
    h.StepSeconds(0.6);
    EXPECT_EQ(ran, std::vector<std::string>{"across scenes"});
}

TEST_F(DelayAction, AnInstanceRunsItsEntriesOnlyWhileItsObjectIsActive) {
    auto* go = engine::GameObject::Create("Panel");
    auto* own = go->AddComponent<DoActionDelay>();
    own->DelayDoAction(0.1f, [this] { ran.push_back("own"); });
    go->SetActive(false);
    h.StepSeconds(0.3);
    EXPECT_TRUE(ran.empty());
    go->SetActive(true);
    // The entry fell due while the object was inactive. It is kept rather than dropped, and one
    // frame after reactivation is enough to run it.
    h.Step();
    EXPECT_EQ(ran, std::vector<std::string>{"own"});
    EXPECT_NE(DoActionDelay::instance(), own);
}

}  // namespace
