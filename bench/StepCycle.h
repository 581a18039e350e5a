// A fixed-step benchmark that times whole cycles of one scene: it is stepped `cycle` times, then
// put back untimed, so every variant times the same mix of falling, piling and resting.
#pragma once

#include <benchmark/benchmark.h>

template <class Scene>
concept CountsPairs = requires(Scene& s) {
    s.Pairs();
};

template <class Scene>
void RunStepCycle(benchmark::State& state, int cycle) {
    Scene scene;
    int k = 0;
    double pairs = 0;
    for (auto _ : state) {
        if (k == cycle) {
            state.PauseTiming();
            scene.Reset();
            k = 0;
            state.ResumeTiming();
        }
        scene.Step(k++);
        if constexpr (CountsPairs<Scene>) pairs += scene.Pairs();
    }
    if constexpr (CountsPairs<Scene>) state.counters["pairs"] = pairs / double(state.iterations());
}
