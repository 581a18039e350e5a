// The action state machine: entering, sign and condition transitions, the any-state, timed
// actions, and the errors it logs instead of failing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"
#include "roles/Any2AttackTransition.h"
#include "roles/AnyState.h"
#include "roles/MActionStateType.h"
#include "roles/PlayerActionFSM.h"
#include "roles/ProgressAction.h"
#include "roles/ProgressActionTransition.h"
#include "roles/SignTransition.h"

namespace {

using namespace game;

// Every state writes what happens to it into one shared journal.
struct Journal {
    std::vector<std::string> events;
};

// A state whose id and name come from the constructor, so one class can play all the roles in a
// machine. It keeps a reference to the journal, which therefore has to outlive the state.
class TestState : public ActionState {
public:
    TestState(FSMController* c, int id, std::string name, Journal& j)
        : ActionState(c), m_Id(id), m_Name(std::move(name)), m_Journal(j) {}
    int stateId() const override { return m_Id; }
    void OnEnter(FSMState* pre) override {
        // The base class runs first, so its own entry work is done before the journal records the
        // event.
        ActionState::OnEnter(pre);
        m_Journal.events.push_back("enter " + m_Name);
    }
    void OnExit(FSMState* next) override {
        (void)next;
        m_Journal.events.push_back("exit " + m_Name);
    }
    void Update(float) override { m_Journal.events.push_back("update " + m_Name); }

private:
    int m_Id;
    std::string m_Name;
    Journal& m_Journal;
};

// A second class with the same shape, for exact-type lookups.
class OtherState : public TestState {
public:
    using TestState::TestState;
};

// A timed action with freely chosen length and execute moment. It counts its executions, so a test
// can tell a late one from a repeated one.
class TimedState : public ProgressAction {
public:
    TimedState(FSMController* c, float total, float execute) : ProgressAction(c) {
        m_TotalTime = total;
        m_ExecuteTime = execute;
    }
    int stateId() const override { return ActionStateType::attack; }
    void OnExecute() override { ++executed; }
    int executed = 0;
};

// A condition that the test switches.
class FlagTransition : public ActionTransition {
public:
    // The flag is held by reference, so a test can flip it after the machine is wired. It must be
    // a variable that outlives the transition; a temporary would dangle.
    FlagTransition(FSMState* to, const bool& flag) : ActionTransition(to), m_Flag(flag) {}
    bool Meet() override { return m_Flag; }

private:
    const bool& m_Flag;
};

// idle (default) --sign 6--> win; idle --flag--> run; any --attack sign--> attack;
// any --dead flag--> die.
struct Machine {
    // Members are initialised in this order and depend on it: the states refer to the journal and
    // are created through fsm, and the transitions refer to the two flags. Moving journal or fsm
    // below the states would use them before they exist.
    Journal journal;
    PlayerActionFSM fsm{nullptr, nullptr};
    bool toRun = false;
    bool dead = false;
    // Own takes over the state and returns a plain pointer, which stays valid as long as fsm does.
    TestState* idle = fsm.Own(std::make_unique<TestState>(&fsm, ActionStateType::idle, "idle", journal));
    TestState* run = fsm.Own(std::make_unique<TestState>(&fsm, ActionStateType::run, "run", journal));
    TestState* win = fsm.Own(std::make_unique<TestState>(&fsm, ActionStateType::win, "win", journal));
    TestState* attack =
        fsm.Own(std::make_unique<TestState>(&fsm, ActionStateType::attack, "attack", journal));
    TestState* die = fsm.Own(std::make_unique<TestState>(&fsm, ActionStateType::die, "die", journal));

    Machine() {
        idle->AddTransition(fsm.Own(std::make_unique<SignTransition>(ActionStateType::win, win)));
        idle->AddTransition(fsm.Own(std::make_unique<FlagTransition>(run, toRun)));
        run->AddTransition(fsm.Own(std::make_unique<SignTransition>(ActionStateType::win, win)));
        // The any-state's transitions apply whichever state is current, which is why attack and
        // die are wired once here and not in idle, run and win separately.
        fsm.anyState()->AddTransition(fsm.Own(std::make_unique<Any2AttackTransition>(attack)));
        fsm.anyState()->AddTransition(fsm.Own(std::make_unique<FlagTransition>(die, dead)));
        fsm.SetDefaultState(idle);
    }
    // Names the current state for readable failures; before the first update, when there is none,
    // it gives "?".
    std::string current() const {
        return fsm.curState() == idle     ? "idle"
               : fsm.curState() == run    ? "run"
               : fsm.curState() == win    ? "win"
               : fsm.curState() == attack ? "attack"
               : fsm.curState() == die    ? "die"
                                          : "?";
    }
};

TEST(StateMachine, FirstUpdateEntersTheDefaultStateWhichUpdatesFromTheNextFrame) {
    Machine m;
    // Choosing a default state does not enter it. Until the first update there is no current
    // state, and the sign is 0, not the -1 that a consumed sign leaves.
    EXPECT_EQ(m.fsm.curState(), nullptr);
    EXPECT_EQ(m.fsm.sign(), 0);
    m.fsm.Update(0.016f);
    EXPECT_EQ(m.journal.events, std::vector<std::string>{"enter idle"});
    m.fsm.Update(0.016f);
    EXPECT_EQ(m.journal.events, (std::vector<std::string>{"enter idle", "update idle"}));
}

TEST(StateMachine, WithoutADefaultTheFirstRegisteredStateIsEnteredAndForAnActionMachineThatIsTheAnyState) {
    Journal j;
    PlayerActionFSM fsm(nullptr, nullptr);
    fsm.Own(std::make_unique<TestState>(&fsm, ActionStateType::idle, "idle", j));
    fsm.Update(0.016f);
    // The any-state is registered while the machine is being built, ahead of anything a test adds,
    // so it is the first in the list and idle comes second.
    EXPECT_EQ(fsm.curState(), fsm.anyState());
    EXPECT_EQ(fsm.allStates().front(), fsm.anyState());
    EXPECT_EQ(fsm.anyState()->stateId(), -1);
}

TEST(StateMachine, SignsAndConditionsTakeTheMachineWhereTheTableSays) {
    struct Case {
        const char* what;
        int sign;    // posted after the default state was entered; 0 = none
        bool toRun;  // idle's condition
        bool dead;   // the any-state's condition
        const char* expected;
        int signAfter;
    };
    // An update first lets the current state move and then asks the any-state. In the last row the
    // win sign takes idle to win and becomes -1, and the dead flag then leads on to die within the
    // same update. In the attack rows the any-state answers the sign but leaves it pending, so
    // signAfter is still attack.
    const Case cases[] = {
        {"no sign pending: conditions decide", 0, true, false, "run", 0},
        {"a consumed sign leaves -1", ActionStateType::win, false, false, "win", -1},
        {"the state's sign beats its condition", ActionStateType::win, true, false, "win", -1},
        {"an unanswered sign stays pending", ActionStateType::byHit, false, false, "idle",
         ActionStateType::byHit},
        {"the any-state's sign applies and does not consume", ActionStateType::attack, false, false, "attack",
         ActionStateType::attack},
        {"a pending any-state sign hides the any-state's conditions", ActionStateType::attack, false, true,
         "attack", ActionStateType::attack},
        {"the any-state's condition overrides the state's own move", 0, true, true, "die", 0},
        {"after the state's sign the any-state still applies", ActionStateType::win, false, true, "die", -1},
    };
    for (const Case& c : cases) {
        Machine m;
        // The flags and the sign are set only after this entry, so the second update is the one
        // that decides and a single step is measured.
        m.fsm.Update(0.016f);  // enters idle
        m.toRun = c.toRun;
        m.dead = c.dead;
        if (c.sign) m.fsm.InputSign(c.sign);
        m.fsm.Update(0.016f);
        EXPECT_EQ(m.current(), c.expected) << c.what;
        EXPECT_EQ(m.fsm.sign(), c.signAfter) << c.what;
    }
}

TEST(StateMachine, NoSignPendingMeansMinusOneAndFiresNothingThatWaitsForASign) {
    Machine m;
    m.fsm.Update(0.016f);
    m.fsm.InputSign(ActionStateType::win);
    m.fsm.Update(0.016f);
    ASSERT_EQ(m.fsm.sign(), FSMController::SignNone);
    // Dropping the earlier events leaves just the two quiet frames, in which win must be updated
    // without being left or entered again.
    m.journal.events.clear();
    m.fsm.Update(0.016f);
    m.fsm.Update(0.016f);
    EXPECT_EQ(m.current(), "win");
    EXPECT_EQ(m.journal.events, (std::vector<std::string>{"update win", "update win"}));
}

TEST(StateMachine, ASignLeadingToTheCurrentStateIsConsumedWithoutLeavingIt) {
    Journal j;
    PlayerActionFSM fsm(nullptr, nullptr);
    auto* idle = fsm.Own(std::make_unique<TestState>(&fsm, ActionStateType::idle, "idle", j));
    idle->AddTransition(fsm.Own(std::make_unique<SignTransition>(ActionStateType::idle, idle)));
    fsm.SetDefaultState(idle);
    fsm.Update(0.016f);
    fsm.InputSign(ActionStateType::idle);
    fsm.Update(0.016f);
    // The state is neither left nor entered again, and it still gets its normal update in the
    // frame that consumes the sign.
    EXPECT_EQ(j.events, (std::vector<std::string>{"enter idle", "update idle"}));
    EXPECT_EQ(fsm.sign(), -1);
}

TEST(StateMachine, APendingSignFiresAsSoonAsAStateThatAnswersItIsCurrent) {
    Machine m;
    m.fsm.Update(0.016f);
    // Attack answers nothing but the any-state's attack sign; post a win sign there instead.
    m.fsm.SetCurState(m.attack);
    // Attack has no transition of its own and the any-state does not react to win, so the sign
    // survives two updates. Once run is current, its win transition picks up the same sign without
    // a second post.
    m.fsm.InputSign(ActionStateType::win);
    m.fsm.Update(0.016f);
    m.fsm.Update(0.016f);
    EXPECT_EQ(m.current(), "attack");
    EXPECT_EQ(m.fsm.sign(), ActionStateType::win);
    m.fsm.SetCurState(m.run);
    m.fsm.Update(0.016f);
    EXPECT_EQ(m.current(), "win");
    EXPECT_EQ(m.fsm.sign(), -1);
}

TEST(StateMachine, EnteringATimedActionDropsThePendingSign) {
    Journal j;
    PlayerActionFSM fsm(nullptr, nullptr);
    auto* idle = fsm.Own(std::make_unique<TestState>(&fsm, ActionStateType::idle, "idle", j));
    auto* timed = fsm.Own(std::make_unique<TimedState>(&fsm, 1.0f, 0.5f));
    fsm.anyState()->AddTransition(fsm.Own(std::make_unique<Any2AttackTransition>(timed)));
    fsm.SetDefaultState(idle);
    fsm.Update(0.016f);
    fsm.InputSign(ActionStateType::attack);
    fsm.Update(0.016f);
    EXPECT_EQ(fsm.curState(), timed);
    // With a plain state as the target the attack sign would stay pending, as the table of cases
    // above shows, so the -1 comes from the timed action.
    EXPECT_EQ(fsm.sign(), -1) << "the any-state keeps signs, but entering a timed action drops it";
    EXPECT_EQ(fsm.preAction(), nullptr) << "cleared at the end of the frame";
}

TEST(StateMachine, GetActionAnswersTheExactClassOnly) {
    Journal j;
    PlayerActionFSM fsm(nullptr, nullptr);
    auto* base = fsm.Own(std::make_unique<TestState>(&fsm, ActionStateType::idle, "idle", j));
    // Both states carry the same id, so the lookup has to tell them apart by class and not by
    // stateId.
    auto* derived = fsm.Own(std::make_unique<OtherState>(&fsm, ActionStateType::idle, "other", j));
    EXPECT_EQ(fsm.GetAction<TestState>(), base);
    EXPECT_EQ(fsm.GetAction<OtherState>(), derived);
    EXPECT_EQ(fsm.GetAction<AnyState>(), fsm.anyState());
    EXPECT_EQ(fsm.GetAction<TimedState>(), nullptr);
}

TEST(StateMachine, BadStatesAndTransitionsAreLoggedAndIgnored) {
    // Created before the machine so that errors are captured from the start; the comparison at the
    // end covers their order as well as their text.
    engine::LogCapture log;
    Journal j;
    PlayerActionFSM fsm(nullptr, nullptr);
    auto* idle = fsm.Own(std::make_unique<TestState>(&fsm, ActionStateType::idle, "idle", j));
    PlayerActionFSM other(nullptr, nullptr);
    // This state is registered with another machine. SetCurState refuses it and reports its id,
    // the 10 in the expected message.
    auto* stranger = other.Own(std::make_unique<TestState>(&other, MActionStateType::sleep, "stranger", j));
    fsm.SetCurState(idle);
    fsm.SetCurState(nullptr);
    fsm.SetCurState(stranger);
    EXPECT_EQ(fsm.curState(), idle);
    auto* dangling = fsm.Own(std::make_unique<SignTransition>(ActionStateType::win, nullptr));
    idle->AddTransition(dangling);
    // A transition without a target is not stored, so idle keeps an empty list that later updates
    // can walk.
    EXPECT_TRUE(idle->transitions().empty());
    EXPECT_EQ(dangling->controller(), nullptr);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"DoTransition targetState == null ", "cannot find state:10",
                                        "fromState == null && toState == null", "toState == null"}));
}

TEST(StateMachine, ATransitionAddedToSeveralStatesReportsTheLastAsItsSource) {
    Machine m;
    // One transition may serve several states, but it holds a single source, which each
    // AddTransition overwrites. After idle and then run, fromState answers run, so it cannot be
    // used to learn which state actually fired.
    auto* shared = m.fsm.Own(std::make_unique<SignTransition>(ActionStateType::die, m.die));
    m.idle->AddTransition(shared);
    m.run->AddTransition(shared);
    EXPECT_EQ(shared->fromState(), m.run);
    EXPECT_EQ(shared->controller(), &m.fsm);
}

TEST(StateMachine, TimedActionWithoutLengthIsFinishedAtOnceButExecutesOnSchedule) {
    PlayerActionFSM fsm(nullptr, nullptr);
    auto* timed = fsm.Own(std::make_unique<TimedState>(&fsm, 0.0f, 0.0f));
    fsm.SetDefaultState(timed);
    fsm.Update(0.016f);
    // A length of zero counts as complete on entry, with progress exactly 1. The execute moment at
    // 0 still waits for the first update after the entry, and the one after that must not run it
    // again.
    EXPECT_TRUE(timed->finished());
    EXPECT_EQ(timed->progress(), 1.0f);
    EXPECT_EQ(timed->executed, 0) << "the execute moment comes with the first update";
    fsm.Update(0.016f);
    fsm.Update(0.016f);
    EXPECT_EQ(timed->executed, 1);
}

TEST(StateMachine, FramesAuthoredAtThirtyPerSecondScaleTruncated) {
    struct Case {
        int frames, fps, expected;
    };
    // The result is frames * fps / 30 with the fraction cut off: 7 * 45 / 30 = 10.5 becomes 10,
    // and 1 * 20 / 30 = 0.67 becomes 0, so a short action may get no frames at a low rate.
    for (const Case& c : {Case{10, 60, 20}, Case{10, 30, 10}, Case{7, 45, 10}, Case{1, 20, 0}})
        EXPECT_EQ(ActionState::GetRealFrameCount(c.frames, c.fps), c.expected) << c.frames << " at " << c.fps;
}

}  // namespace
