// Start-up: from engine start (a fresh data folder, a new install) to the first frame of
// "Level1", headless, with the test network's splash off so that the game begins at once.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "harness/GameHarness.h"
#include "packages/adsdk/AdNetwork.h"
#include "packages/analytics/Analytics.h"

namespace {

adsdk::TestNetworkConfig NoSplash() {
    adsdk::TestAdUnit splash;
    splash.unitId = "test-splash";
    splash.kind = adsdk::AdKind::Splash;
    splash.fill = 0;
    splash.loadLatency = 0;
    adsdk::TestNetworkConfig c;
    c.units = {splash};
    return c;
}

bool InLevel1() {
    engine::Scene* s = engine::SceneManager::Get().GetActiveScene();
    return s && s->name() == "Level1";
}

void BM_StartUpToLevel1(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        auto harness = std::make_unique<engine::test::Harness>(engine::test::GameHarnessOptions(
            [](engine::Engine& e) { adsdk::InstallTestNetwork(e, NoSplash()); }));
        harness->LoadScene("Game");
        frames = 1;
        // The first frame that runs with Level1 as the scene.
        while (!InLevel1() && frames < 600) harness->Step(), ++frames;
        harness->Step();
        const auto end = std::chrono::steady_clock::now();
        if (!InLevel1()) state.SkipWithError("Level1 was not reached");
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        state.PauseTiming();
        harness.reset();
        analytics::Analytics::Shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartUpToLevel1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
