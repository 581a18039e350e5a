// The slow motion of a slice and the battle clock that timed actions follow.
#include <algorithm>
#include <memory>

#include "battle/BattleFixture.h"
#include "engine/core/Time.h"
#include "roles/PlayerActionFSM.h"
#include "roles/ProgressAction.h"

namespace {

using battletest::BattleTest;
using engine::Time;

struct SlowRun {
    // It starts at 1, the normal speed, so a run in which nothing slows down reports exactly 1;
    // the test without slow motion relies on that with an exact comparison.
    float minScale = 1;
    double scaled = 0, real = 0;
};

// Steps `seconds` of real time, noting the lowest time scale and how far both clocks moved.
SlowRun Watch(engine::test::Harness& h, double seconds) {
    SlowRun r;
    const double real0 = Time::realtimeSinceStartupAsDouble(), scaled0 = Time::timeAsDouble();
    // The loop is bounded by real time, since scaled time itself stretches during a dip. The last
    // step can run slightly past the limit, so the real time is measured again afterwards instead
    // of taken as the requested seconds.
    while (Time::realtimeSinceStartupAsDouble() - real0 < seconds) {
        h.Step();
        r.minScale = std::min(r.minScale, Time::timeScale());
    }
    r.real = Time::realtimeSinceStartupAsDouble() - real0;
    r.scaled = Time::timeAsDouble() - scaled0;
    return r;
}

TEST_F(BattleTest, ASliceDipsTowardOneFifthSpeedAndEasesBack) {
    Build({1});
    controller->slowAtSlice = true;
    controller->GameStart();
    harness->Step(5);
    controller->Slow();
    const SlowRun dip = Watch(*harness, 1.0);
    // The two bounds bracket the one-fifth target: the scale has to come below 0.3 but must not
    // undershoot 0.2 by more than a small tolerance.
    EXPECT_LT(dip.minScale, 0.3f);
    EXPECT_GT(dip.minScale, 0.19f);
    EXPECT_LT(dip.scaled, 0.8 * dip.real) << "scaled time falls behind real time during the dip";
    Watch(*harness, 2.0);
    EXPECT_NEAR(Time::timeScale(), 1.0f, 0.01f) << "back to full speed";
    // Four scaled seconds after the slice the controller stops driving the time scale.
    Watch(*harness, 2.0);
    // A controller that was still easing would overwrite this value within the ten frames, so
    // finding exactly 0.5 shows that it has let go of the time scale.
    Time::SetTimeScale(0.5f);
    harness->Step(10);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(BattleTest, WithoutSlowAtSliceASliceChangesNothing) {
    Build({1});
    controller->slowAtSlice = false;
    controller->GameStart();
    harness->Step(5);
    controller->Slow();
    EXPECT_EQ(Watch(*harness, 1.0).minScale, 1.0f);
}

TEST_F(BattleTest, TheEndPutsTheTimeScaleBackToOneMidDip) {
    Build({1});
    controller->slowAtSlice = true;
    controller->GameStart();
    harness->Step(5);
    controller->Slow();
    harness->Step(6);
    // Without this check the test could pass for the wrong reason, with the scale already back at
    // 1 before the battle ends.
    ASSERT_LT(Time::timeScale(), 0.6f);
    controller->fail = true;
    harness->Step(10);
    ASSERT_TRUE(controller->gameEnd());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    harness->Step(10);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "no easing after the end";
}

class OneSecondAction : public game::ProgressAction {
public:
    explicit OneSecondAction(game::FSMController* c) : ProgressAction(c) {
        // The action lasts one battle-clock second and executes halfway through, so the test gets
        // two moments to compare against real time.
        m_TotalTime = 1.0f;
        m_ExecuteTime = 0.5f;
    }
    int stateId() const override { return 3; }
    void OnExecute() override { executedAtReal = Time::realtimeSinceStartupAsDouble(); }
    // The value stays at -1 if the action is never executed, and the later check on the real time
    // elapsed then fails.
    double executedAtReal = -1;
};

TEST_F(BattleTest, TimedActionsFollowTheBattleClockUnderSlowMotion) {
    Build({1});
    controller->slowAtSlice = true;
    game::PlayerActionFSM fsm(controller, nullptr);
    // Own takes the unique pointer and hands back a plain one, which stays usable only as long as
    // the state machine lives.
    auto* action = fsm.Own(std::make_unique<OneSecondAction>(&fsm));
    fsm.SetDefaultState(action);
    fsm.Update(Time::deltaTime());
    harness->Step(30);
    fsm.Update(Time::deltaTime());
    EXPECT_EQ(action->curTime(), 0.0f) << "the clock stands still before the battle starts";

    controller->GameStart();
    fsm.SetCurState(action);  // enter again on the running clock
    const double entered = Time::realtimeSinceStartupAsDouble();
    controller->Slow();
    double finishedAt = -1;
    // The frame limit ends the loop if the action never finishes; finishedAt then stays negative
    // and the assertion after the loop reports it.
    for (int frame = 0; frame < 600 && finishedAt < 0; ++frame) {
        harness->Step();
        fsm.Update(Time::deltaTime());
        if (action->finished()) finishedAt = Time::realtimeSinceStartupAsDouble();
    }
    ASSERT_GT(finishedAt, 0);
    EXPECT_GT(finishedAt - entered, 1.2) << "a battle-clock second lasts longer in slow motion";
    EXPECT_GT(action->executedAtReal - entered, 0.6);
    EXPECT_NEAR(action->curTime(), controller->time() - action->beginTime(), 1e-5f);
}

}  // namespace
