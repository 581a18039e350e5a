// One battle frame: the battle controller's update with its every-tenth-frame result check,
// ten rounds of ten blocks (the current one checking its blocks), and the action machines of
// fifty characters. The clock advances a 60 Hz frame per iteration.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/records/BattleData.h"
#include "battle/sandbox/SandboxBlock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "harness/GameHarness.h"
#include "harness/Harness.h"
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"
#include "roles/Any2AttackTransition.h"
#include "roles/AnyState.h"
#include "roles/PlayerActionFSM.h"
#include "roles/ProgressAction.h"
#include "roles/ProgressActionTransition.h"
#include "roles/SignTransition.h"

namespace {

using namespace game;

// A state with an id and nothing else, so its cost is that of the base class.
class Idle : public ActionState {
public:
    using ActionState::ActionState;
    int stateId() const override { return ActionStateType::idle; }
};
class Run : public ActionState {
public:
    using ActionState::ActionState;
    int stateId() const override { return ActionStateType::run; }
    // Summing the time gives the running state a small write to do on each update.
    void Update(float dt) override { distance += dt; }
    float distance = 0;
};
class Attack : public ProgressAction {
public:
    // At the benchmark's step of 1/60 s, the total of 0.5 is about 30 updates and the execute time
    // of 0.2 about 12.
    explicit Attack(FSMController* c) : ProgressAction(c) {
        m_TotalTime = 0.5f;
        m_ExecuteTime = 0.2f;
    }
    int stateId() const override { return ActionStateType::attack; }
};
class Die : public ActionState {
public:
    using ActionState::ActionState;
    int stateId() const override { return ActionStateType::die; }
};

// A transition that is met while a bool has the wanted value. It watches the bool itself, so the
// owner only has to assign it and the next Meet() sees the change.
class Flag : public ActionTransition {
public:
    Flag(FSMState* to, const bool& f, bool want) : ActionTransition(to), m_Flag(f), m_Want(want) {}
    bool Meet() override { return m_Flag == m_Want; }

private:
    // Held by reference: the bool has to outlive the transition and stay at the same address.
    const bool& m_Flag;
    bool m_Want;
};

// A character's machine: idle and run on a condition, attack on a sign, die on a condition.
struct Role {
    // Declared before the machine, so that they exist before the transitions bind to them and are
    // destroyed after it. Because of those references a Role must not be copied or moved once
    // built.
    bool moving = false, dead = false;
    PlayerActionFSM fsm;
    explicit Role(BattleController* battle) : fsm(battle, nullptr) {
        // The machine takes ownership and hands back a plain pointer. All four states are made
        // before any transition, since a transition needs its target's pointer.
        auto* idle = fsm.Own(std::make_unique<Idle>(&fsm));
        auto* run = fsm.Own(std::make_unique<Run>(&fsm));
        auto* attack = fsm.Own(std::make_unique<Attack>(&fsm));
        auto* die = fsm.Own(std::make_unique<Die>(&fsm));
        // The benchmark itself sends no win sign, so this adds the cost of a check that fails
        // while idle.
        idle->AddTransition(fsm.Own(std::make_unique<SignTransition>(ActionStateType::win, idle)));
        idle->AddTransition(fsm.Own(std::make_unique<Flag>(run, moving, true)));
        run->AddTransition(fsm.Own(std::make_unique<Flag>(idle, moving, false)));
        attack->AddTransition(fsm.Own(std::make_unique<ProgressActionTransition>(attack, idle)));
        fsm.anyState()->AddTransition(fsm.Own(std::make_unique<Any2AttackTransition>(attack)));
        // Nothing here sets dead, so this condition is tested without being met and the characters
        // keep cycling through the other states.
        fsm.anyState()->AddTransition(fsm.Own(std::make_unique<Flag>(die, dead, true)));
        fsm.SetDefaultState(idle);
    }
};

void BM_BattleFrame(benchmark::State& state) {
    engine::test::Harness harness(engine::test::GameHarnessOptions());
    engine::GameObject* root = engine::GameObject::Create("Battle");
    auto* battle = root->AddComponent<MBattleController>();
    engine::GameObject* logic = engine::GameObject::Create("Logic");
    logic->transform()->SetParent(root->transform(), false);
    // The rounds are created under this same transform, and all of them exist before InitBattle
    // runs.
    battle->SetLogicItemsParent(logic->transform());
    std::vector<BlockRound*> rounds;
    for (int r = 0; r < 10; ++r) {
        engine::GameObject* rg = engine::GameObject::Create("Round" + std::to_string(r));
        rg->transform()->SetParent(logic->transform(), false);
        rounds.push_back(rg->AddComponent<BlockRound>());
        for (int b = 0; b < 10; ++b) {
            engine::GameObject* bg = engine::GameObject::Create("Block");
            bg->transform()->SetParent(rg->transform(), false);
            bg->AddComponent<SandboxBlock>();
        }
    }
    GameBattleData record;
    record.level = 1;
    record.mapId = 1;
    battle->InitBattle(&record, 1, nullptr);
    battle->slowAtSlice = true;
    // The engine gets one frame between setting the battle up and starting it, so the new
    // components have been through a step by then.
    harness.Step();
    battle->GameStart();
    std::vector<std::unique_ptr<Role>> roles;
    // Each role is allocated on its own, so growing the vector moves only pointers and the
    // references to moving and dead stay valid.
    for (int i = 0; i < 50; ++i) roles.push_back(std::make_unique<Role>(battle));

    // The loop calls the updates directly instead of stepping the harness, so it has to advance
    // the clock by hand. Otherwise code that reads the time or the frame count would see the same
    // frame on every iteration.
    engine::TimeState& clock = engine::Time::StateInternal();
    const float dt = 1.0f / 60.0f;
    int frame = 0;
    for (auto _ : state) {
        clock.frameCount += 1;
        clock.time += dt;
        clock.deltaTime = dt;
        ++frame;
        // Every 120 frames is once in two seconds of this clock. The clock still advances by the
        // full dt, whatever the time scale is.
        if (frame % 120 == 0) battle->Slow();
        battle->Update();
        for (BlockRound* r : rounds) r->Update();
        for (size_t i = 0; i < roles.size(); ++i) {
            Role& role = *roles[i];
            // Moving flips every 45 frames, and adding the index staggers the characters. Role 0
            // moves up to frame 44 and stands from 45 to 89, while role 10 makes the same switch
            // at frame 35.
            role.moving = ((frame + static_cast<int>(i)) / 45) % 2 == 0;
            // Each role gets an attack sign every 30 frames. With 50 roles spread over 30 offsets,
            // one or two of them get it on any frame, so the load is even.
            if ((frame + static_cast<int>(i)) % 30 == 0) role.fsm.InputSign(ActionStateType::attack);
            role.fsm.Update(dt);
        }
    }
    benchmark::DoNotOptimize(battle->curRoundIndex());
    // The time scale is global and outlives this harness, so it is put back to 1 for whatever runs
    // next.
    engine::Time::SetTimeScale(1);
}
// Each repetition runs the whole function again, set-up included, and only the aggregates over the
// five are printed.
BENCHMARK(BM_BattleFrame)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
