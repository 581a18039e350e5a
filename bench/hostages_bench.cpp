// A frame of a hostage round, headless, built from the level templates: three hostages tied by
// two ropes each (swaying, their ropes simulated and drawn), the hostage hung by five chains in
// its frame and a sleeping guard, with the physics steps of the frame.
#include <benchmark/benchmark.h>

#include "BenchRound.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/records/BattleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "harness/GameHarness.h"
#include "packages/rope/Rope.h"
#include "roles/Player.h"

using engine::GameObject;
using engine::Vector3;

namespace {

struct HostageRound {
    engine::test::Harness h{engine::test::GameHarnessOptions()};
    BenchRound base;
    int ropes = 0;

    HostageRound() {
        GameObject* round = base.round;
        auto place = [&](const char* path, Vector3 at) {
            GameObject* go =
                engine::Instantiate(engine::Resources::Load<GameObject>(path), round->transform());
            go->transform()->SetPosition(at);
        };
        for (int i = 0; i < 3; ++i)
            place("Scene/Battle/Hostages/RopeHostage", {-3.0f + 3.0f * float(i), 0, 6});
        place("Scene/Battle/Hostages/HangFiveHostage", {0, 0, 10});
        place("Scene/Battle/Roles/Sleeper", {4.2f, 0, 6});
        base.StartBattle(1);
        h.StepSeconds(1.0);
        ropes = int(round->GetComponentsInChildren<rope::Rope>().size());
    }
};

void BM_HostageRoundFrame_3Tied_1Hung_1Guard(benchmark::State& state) {
    HostageRound s;
    for (auto _ : state) s.h.Step();
    state.counters["ropes"] = s.ropes;
}
BENCHMARK(BM_HostageRoundFrame_3Tied_1Hung_1Guard)->Unit(benchmark::kMicrosecond);

}  // namespace
