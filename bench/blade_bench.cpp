// The light blade: one frame of a flying 30-point blade (30 rays against its fly plane, the
// strip mesh and the accurate collider rebuilt), and a physics step with two blades in flight
// among 20 sliceable props and 10 sliceable characters (which refuse the cut, so the scene
// stays the same from one iteration to the next).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchRound.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "battle/records/BattleData.h"
#include "blade/KnifeLightPlayer.h"
#include "blade/SlicableCharacter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelInstance.h"
#include "engine/resources/Resources.h"
#include "harness/GameHarness.h"
#include "packages/slicing/Sliceable.h"
#include "roles/Player.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The harness is declared first because members are built in order and BenchRound creates its
// objects in the harness's scene.
struct BladeScene {
    engine::test::Harness h{engine::test::GameHarnessOptions()};
    BenchRound base{{0, 1.3f, -4}};
    game::MBattleController* battle = nullptr;
    game::Player* player = nullptr;
    GameObject* round = nullptr;

    BladeScene() {
        battle = base.battle;
        player = base.player;
        round = base.round;
        // Chosen before the battle is set up and before any stroke, so every blade drawn in this
        // scene is made with the setting on.
        round->GetComponent<game::BlockRound>()->useAccurateLineMesh = true;
        base.InitBattle(0);
        h.Step();
    }

    // A 30-point wave across the screen at height y.
    void Stroke(float y) {
        // One point per frame, as a finger would deliver them. x runs from 80 to 80 + 13 * 29 =
        // 457 and y swings at most 25 to either side of the given height.
        for (int i = 0; i < 30; ++i) {
            player->OptMove({80.0f + 13.0f * float(i), y + 25.0f * std::sin(float(i) * 0.4f), 0});
            h.Step();
        }
        player->OptStop({});
        h.Step();
        // The extra 0.35 s after the stop runs before the caller picks up the blade, and it keeps
        // two strokes in a row apart.
        h.StepSeconds(0.35);
    }
};

void BM_FlyingBladeFrame_30Points(benchmark::State& state) {
    BladeScene s;
    s.Stroke(480);
    game::KnifeLightPlayer* blade = s.player->knifeLight();
    // Taken after the stroke has finished, so it is the place the blade had reached when measuring
    // began.
    const Vector3 start = blade->transform()->position();
    int n = 0;
    for (auto _ : state) {
        // The blade moves on with its updates, so every 60th iteration puts it back. However many
        // iterations the library picks, it stays in the same stretch of the scene.
        if (++n % 60 == 0) blade->transform()->SetPosition(start);
        // Only the blade's own update is timed; the engine's frame and the physics step are left
        // out.
        blade->Update();
        benchmark::DoNotOptimize(blade->lastPoses.data());
    }
    state.counters["points"] = double(blade->lastPoses.size());
}
BENCHMARK(BM_FlyingBladeFrame_30Points)->Unit(benchmark::kMicrosecond);

// Times the physics step alone. The blades are moved by hand between steps, so the solver meets
// them in a new place each time.
void BM_PhysicsStep_TwoBlades_20Props_10Characters(benchmark::State& state) {
    BladeScene s;
    auto* cube = engine::Resources::Load<engine::Mesh>("Meshes/Cube");
    for (int i = 0; i < 20; ++i) {
        GameObject* prop = GameObject::Create("Prop");
        prop->transform()->SetParent(s.round->transform(), false);
        // The props fill a grid of 5 columns, 2 depths and 2 layers. Prop 13 is in column 3, layer
        // 1 and depth (13 / 5) % 2 = 0, which puts it at (1.1, 1.1, 3).
        prop->transform()->SetPosition(
            {-2.5f + 1.2f * float(i % 5), 0.5f + 0.6f * float(i / 10), 3.0f + 1.5f * float((i / 5) % 2)});
        prop->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
        prop->AddComponent<engine::MeshFilter>()->SetSharedMesh(cube);
        prop->AddComponent<engine::MeshRenderer>();
        prop->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* sliceable = prop->AddComponent<slicing::Sliceable>();
        // With a limit of zero the props stay whole, so the number of colliders does not change
        // during the run.
        sliceable->maxSliceCount = 0;
        sliceable->triggerKnifeLightEnd = false;
    }
    auto* soldier = engine::Resources::Load<engine::Model>("Models/Soldier");
    for (int i = 0; i < 10; ++i) {
        GameObject* c = engine::InstantiateModel(soldier, s.round->transform(), "Soldier");
        // The characters stand in a row from x = -2.7 to 2.7 at z = 7, behind the props, which end
        // at z = 4.5.
        c->transform()->SetPosition({-2.7f + 0.6f * float(i), 0, 7.0f});
        auto* cap = c->AddComponent<engine::CapsuleCollider>();
        cap->SetIsTrigger(true);
        // Centre 0.9 and height 1.8 make the capsule reach from the character's origin up to 1.8.
        cap->SetCenter({0, 0.9f, 0});
        cap->SetHeight(1.8f);
        cap->SetRadius(0.3f);
        auto* character = c->AddComponent<game::SlicableCharacter>();
        character->_maxSliceCount = 0;
    }
    // Both strokes have to be done before the blades are fetched below. Their heights differ by
    // 90, more than the 50 that one wave spans, so the two lines do not cross.
    s.Stroke(430);
    s.Stroke(520);
    game::KnifeLightPlayer* blades[2] = {s.player->knifeLight1(), s.player->knifeLight2()};
    Vector3 starts[2];
    for (int b = 0; b < 2; ++b) starts[b] = blades[b]->transform()->position();
    engine::PhysicsSystem* physics = engine::PhysicsSystem::Instance();
    int n = 0;
    for (auto _ : state) {
        // Moving the blades and rebuilding their colliders is kept out of the measurement, which
        // covers only Simulate.
        state.PauseTiming();
        ++n;
        for (int b = 0; b < 2; ++b) {
            // Both blades go back together every 90 iterations, before their update, so that the
            // update already works from the restored position.
            if (n % 90 == 0) blades[b]->transform()->SetPosition(starts[b]);
            blades[b]->Update();
        }
        state.ResumeTiming();
        physics->Simulate(1.0f / 60.0f);
    }
}
BENCHMARK(BM_PhysicsStep_TwoBlades_20Props_10Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
