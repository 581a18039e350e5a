// A frame of a busy round, headless: 20 soldiers from their template chasing the player (their
// action machines, animators and the skinning a drawn frame does), 3 hostages tied by ropes
// from their template (swaying, the ropes simulated and drawn), and a cube wall of 100 cells,
// with the physics steps of the frame. Soldiers that come close are sent back to where they
// started, so every measured frame has all twenty walking.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchRound.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/records/BattleData.h"
#include "enemies/NormalEnemy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "harness/GameHarness.h"
#include "packages/rope/Rope.h"
#include "props/FieldCtrl.h"
#include "roles/Player.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kEnemies = 20;
constexpr int kHostages = 3;

struct BusyRound {
    engine::test::Harness h{engine::test::GameHarnessOptions()};
    BenchRound base;
    game::MBattleController* battle = nullptr;
    game::Player* player = nullptr;
    std::vector<game::NormalEnemy*> enemies;
    std::vector<Vector3> starts;
    std::vector<engine::SkinnedMeshRenderer*> skins;
    game::FieldCtrl* field = nullptr;
    size_t ropes = 0;

    BusyRound() {
        battle = base.battle;
        player = base.player;
        GameObject* round = base.round;

        auto* soldier = engine::Resources::Load<GameObject>("Scene/Battle/Roles/Soldier");
        for (int i = 0; i < kEnemies; ++i) {
            GameObject* go = engine::Instantiate(soldier, round->transform());
            const Vector3 at{-9.5f + float(i), 0, 11.0f + 1.5f * float(i % 3)};
            go->transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, 180, 0));
            enemies.push_back(go->GetComponent<game::NormalEnemy>());
            starts.push_back(at);
            for (auto* smr : go->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
                smr->updateWhenOffscreen = true;
                skins.push_back(smr);
            }
        }

        auto* hostage = engine::Resources::Load<GameObject>("Scene/Battle/Hostages/RopeHostage");
        for (int i = 0; i < kHostages; ++i) {
            GameObject* go = engine::Instantiate(hostage, round->transform());
            go->transform()->SetPosition({-3.0f + 3.0f * float(i), 0, 8.0f});
            for (auto* smr : go->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
                smr->updateWhenOffscreen = true;
                skins.push_back(smr);
            }
        }

        // The wall's template has an 8 x 8 field; its copy here builds 10 x 10 cells.
        auto* wallTemplate = engine::Resources::Load<GameObject>("Scene/Battle/Props/CubeWall");
        auto* grid = wallTemplate->GetComponentInChildren<game::FieldCtrl>(true);
        grid->numX = 10;
        grid->numZ = 10;
        GameObject* wall = engine::Instantiate(wallTemplate, round->transform());
        wall->transform()->SetPosition({3.5f, 0, 6});
        field = wall->GetComponentInChildren<game::FieldCtrl>();

        base.StartBattle(0);
        h.StepSeconds(1.0);
        ropes = round->GetComponentsInChildren<rope::Rope>().size();
    }

    void Frame() {
        h.Step();
        engine::Bounds b;
        for (auto* smr : skins) smr->ComputeWorldBounds(b);
        for (size_t i = 0; i < enemies.size(); ++i)
            if (enemies[i]->transform()->position().z < 5) enemies[i]->transform()->SetPosition(starts[i]);
    }
};

void BM_BusyRoundFrame_20Enemies_3Hostages_100Cubes(benchmark::State& state) {
    BusyRound s;
    int chasing = 0;
    for (auto _ : state) s.Frame();
    for (game::NormalEnemy* e : s.enemies)
        if (e->curChaseTarget()) ++chasing;
    state.counters["chasing"] = chasing;
    state.counters["cubes"] = double(s.field->cubes.size());
    state.counters["skinned"] = double(s.skins.size());
    state.counters["ropes"] = double(s.ropes);
    state.counters["soldierVertices"] = double(s.skins[0]->sharedMesh()->vertexCount());
}
BENCHMARK(BM_BusyRoundFrame_20Enemies_3Hostages_100Cubes)->Unit(benchmark::kMicrosecond);

}  // namespace
