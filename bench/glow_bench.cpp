// The glow pass on this machine's GL (a software rasteriser on a desktop without a GPU): a
// frame of the blade gallery at 540 x 960 mid-stroke, with the glow camera on and off. The
// frame includes waiting for the previous one, so it is the GPU side's cost too.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchOffscreen.h"
#include "RegisterGameTypes.h"
#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/Servers.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

void BladeGalleryFrame(benchmark::State& state) {
    PlatformWindow* window = BenchOffscreenWindow();
    if (!window) {
        state.SkipWithError("no offscreen GL context here");
        return;
    }
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    test::HarnessOptions o;
    o.install = [](Engine& e) {
        InstallServers(
            e, {.mode = AppMode::Offscreen, .inputScript = LS_SOURCE_DIR "/assets/input/BladeGallery.json"});
        game::RegisterGameTypes();
    };
    test::Harness h(o);
    h.LoadScene("BladeGallery");
    h.Step(28);  // the first stroke is drawn and glowing
    GameObject* glow = GameObject::Find("GlowCam");
    if (!glow) {
        state.SkipWithError("the gallery has no glow camera");
        return;
    }
    glow->SetActive(state.range(0) != 0);
    RenderSystem& rs = *h.engine().GetSystem<RenderSystem>();
    rs.RenderFrame();
    for (auto _ : state) rs.RenderFrame();
    state.counters["glowPasses"] = double(rs.device().stats().glowPasses);
    state.counters["width"] = Screen::width();
    state.counters["height"] = Screen::height();
}
BENCHMARK(BladeGalleryFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("glow")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace
