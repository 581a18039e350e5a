// A frame of a hostage round, headless, built from the level templates: three hostages tied by
// two ropes each (swaying, their ropes simulated and drawn), the hostage hung by five chains in
// its frame and a sleeping guard, with the physics steps of the frame.
#include <benchmark/benchmark.h>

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
    int ropes = 0;

    HostageRound() {
        GameObject* battleGo = GameObject::Create("Battle");
        auto* battle = battleGo->AddComponent<game::MBattleController>();
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetParent(battleGo->transform(), false);
        cam->transform()->SetPosition({0, 4.3f, -4.8f});
        cam->AddComponent<engine::Camera>();
        GameObject* logic = GameObject::Create("Logic");
        logic->transform()->SetParent(battleGo->transform(), false);
        battle->SetLogicItemsParent(logic->transform());
        GameObject* round = GameObject::Create("Round");
        round->transform()->SetParent(logic->transform(), false);
        round->AddComponent<game::BlockRound>();
        engine::Instantiate(engine::Resources::Load<GameObject>("Scene/Battle/Roles/Player"),
                            round->transform());
        auto place = [&](const char* path, Vector3 at) {
            GameObject* go =
                engine::Instantiate(engine::Resources::Load<GameObject>(path), round->transform());
            go->transform()->SetPosition(at);
        };
        for (int i = 0; i < 3; ++i)
            place("Scene/Battle/Hostages/RopeHostage", {-3.0f + 3.0f * float(i), 0, 6});
        place("Scene/Battle/Hostages/HangFiveHostage", {0, 0, 10});
        place("Scene/Battle/Roles/Sleeper", {4.2f, 0, 6});
        game::GameBattleData record;
        record.level = record.mapId = 1;
        record.players.push_back({});
        record.players.back().playerId = 1;
        battle->InitBattle(&record, 1, nullptr);
        battle->GameStart();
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
