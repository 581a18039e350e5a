// Ropes: one fixed step (0.02 s) of a 40-segment rope, on its own and as the component with a
// swinging 2 kg body on its end (the body's pull included, the world's own step not), and ten
// such ropes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/Rigidbody.h"
#include "harness/Harness.h"
#include "packages/rope/Rope.h"
#include "packages/rope/RopeSimulation.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;
const Vector3 kGravity{0, -9.81f, 0};

// A rope sagging between two pins, swung by one of them so that it never comes to rest.
void SimulationSteps(benchmark::State& state, int ropes) {
    std::vector<rope::RopeSimulation> sims(static_cast<size_t>(ropes));
    for (size_t r = 0; r < sims.size(); ++r)
        sims[r].Reset({float(r), 3, 0}, {float(r) + 1.5f, 3, 0}, 40, 2.0f, {0, -1, 0});
    int step = 0;
    for (auto _ : state) {
        const float swing = 0.3f * float((step++ % 100) - 50) / 50.0f;
        for (size_t r = 0; r < sims.size(); ++r) {
            rope::RopeSimulation::Pin a, b;
            a.pinned = b.pinned = true;
            a.from = a.to = {float(r), 3, 0};
            b.from = b.to = {float(r) + 1.5f, 3, swing};
            sims[r].Step(kDt, kGravity, a, b);
        }
        benchmark::DoNotOptimize(sims[0].position(20));
    }
}

void BM_RopeSimulationStep40(benchmark::State& state) {
    SimulationSteps(state, 1);
}
void BM_TenRopeSimulationsStep40(benchmark::State& state) {
    SimulationSteps(state, 10);
}

void ComponentSteps(benchmark::State& state, int ropes) {
    test::HarnessOptions o;
    o.frameSeconds = kDt;
    o.install = [](Engine& e) { InstallPhysics(e); };
    test::Harness h(o);
    Time::SetFixedDeltaTime(kDt);
    std::vector<rope::Rope*> list;
    for (int r = 0; r < ropes; ++r) {
        GameObject* weight = GameObject::Create("Weight");
        weight->transform()->SetPosition({float(r) * 2 + 1.2f, 3.5f, 0});
        weight->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        weight->AddComponent<Rigidbody>()->SetMass(2.0f);
        GameObject* go = GameObject::Create("Rope");
        go->transform()->SetPosition({float(r) * 2, 5, 0});
        auto* rope = go->AddComponent<rope::Rope>();
        rope->attachedEnd = weight->transform();
        rope->length = 2.0f;
        rope->segmentCount = 40;
        list.push_back(rope);
    }
    h.Step(2);  // laid out, bodies in the world, the clock at the fixed step
    int frame = 0;
    for (auto _ : state) {
        for (rope::Rope* rope : list) rope->FixedUpdate();
        // Let the world move the bodies now and then, outside the timing, so that they swing.
        if (++frame % 50 == 0) {
            state.PauseTiming();
            h.Step(25);
            state.ResumeTiming();
        }
    }
}

void BM_RopeComponentStep40(benchmark::State& state) {
    ComponentSteps(state, 1);
}
void BM_TenRopeComponentsStep40(benchmark::State& state) {
    ComponentSteps(state, 10);
}

}  // namespace

BENCHMARK(BM_RopeSimulationStep40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenRopeSimulationsStep40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RopeComponentStep40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenRopeComponentsStep40)->Unit(benchmark::kMicrosecond);
