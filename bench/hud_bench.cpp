// A frame of the battle HUD in its battle state: the finger held on the pad and moving, the
// coin counter counting, the progress bar moving (so the layout is redone), the UI's frame
// (events, pad, counters, layout) and the HUD canvas's draws built.
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/MBattleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/RenderInstall.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/Slider.h"
#include "harness/GameHarness.h"
#include "screens/LevelProgress.h"
#include "screens/MBattleMainUI.h"
#include "screens/MBattleUIViewController.h"
#include "ui/NumController.h"
#include "ui/NumShow.h"
#include "ui/ViewControllerNav.h"

namespace {

using engine::GameObject;
using engine::InputEvent;

// Setup runs untimed: it builds the event system and HUD, clicks start and presses the pointer.
// Each timed iteration then queues input and new values, steps the harness once and emits the
// canvas draws from the state that step left.
void BM_HudBattleFrame(benchmark::State& state) {
    engine::test::Harness h(engine::test::GameHarnessOptions(
        [](engine::Engine& e) { engine::InstallRender(e, engine::RenderMode::Headless); }));
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::PointerInputModule>();
    auto* battle = GameObject::Create("Battle")->AddComponent<game::MBattleController>();
    auto* nav = GameObject::Create("Nav")->AddComponent<game::ViewControllerNav>();
    auto* hud = nav->LoadDisplay<game::MBattleUIViewController>(false);
    // The cast yields null both for a null result and for a panel of another type, so one check
    // covers both before the panel is used.
    auto* panel = dynamic_cast<game::MBattleMainUI*>(hud->Init(battle));
    if (!panel) {
        state.SkipWithError("no HUD panel");
        return;
    }
    h.Step(5);
    panel->OnClickStart();
    h.Step(2);
    engine::Slider* bar = panel->GetComponent<game::LevelProgress>()->levelProgress.get();
    game::NumShow* coins = panel->numController->coinText.get();
    coins->gameObject()->SetActive(true);
    engine::Canvas* canvas = panel->uiCanvas();
    // Pressed once, with a frame of its own before timing; no release is ever queued, so the moves
    // in the loop come with the button down.
    engine::Input::QueueEvent(InputEvent::MouseDown(0, {270, 400}));
    h.Step();
    // Kept outside the loop so that clear() retains the capacity and later frames reuse the
    // buffer.
    std::vector<engine::DrawCall> draws;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // x runs from 271 at frame 1 to 469 at frame 199, then jumps back to 270 at frame 200.
        engine::Input::QueueEvent(InputEvent::MouseMove({270.0f + static_cast<float>(frame % 200), 400}));
        // Consecutive frames always differ (0.99 at frame 99, 0 at frame 100), so no call repeats
        // the previous value.
        bar->SetValue(static_cast<float>(frame % 100) / 100.0f);
        // The target keeps rising: 90 at frame 30, 180 at frame 60.
        if (frame % 30 == 0) coins->SetNum(static_cast<float>(frame * 3));
        h.Step();
        draws.clear();
        canvas->EmitCanvasDraws({nullptr, 1080, 1920}, draws);
        benchmark::DoNotOptimize(draws.data());
    }
    // The size left by the last iteration, not an average.
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_HudBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
