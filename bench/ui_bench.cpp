// A 200-widget screen: a scroll list of 75 rows (a button with a label each) in a vertical
// layout with a content-size fitter, and a grid of 50 buttons. Layout of the whole screen,
// one raycast through the event system, and building the screen's draws (one per graphic).
#include <benchmark/benchmark.h>

#include "engine/core/Screen.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIInstall.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// Builds a named object under a parent and answers its rect. Size is a size delta, so its meaning
// depends on the anchors: with equal anchors it is the rect's own size, with spread anchors it is
// added to the span between them. {900, 1000} on a point anchor is a 900 by 1000 box, while {-40,
// -20} on anchors 0 to 1 is the parent less 40 by 20.
RectTransform* Rect_(const char* name, Component* parent, Vector2 size, Vector2 aMin = {0.5f, 0.5f},
                     Vector2 aMax = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    RectTransform* rt = RectTransform::Of(go);
    rt->SetAnchors(aMin, aMax);
    rt->SetSizeDelta(size);
    return rt;
}

// Plain pointers to what Build created; the struct frees nothing.
struct Screen200 {
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

// Needs a running harness with the UI installed. It sets the screen size first and leaves it
// changed, so each benchmark that calls it sets another size at its end.
Screen200 Build() {
    Screen::SetSize(1080, 1920);
    Screen200 s;
    s.events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* c = GameObject::Create("Canvas");
    RectTransform::Of(c);
    s.canvas = c->AddComponent<Canvas>();
    c->AddComponent<CanvasScaler>();
    c->AddComponent<GraphicRaycaster>();
    RectTransform* view = Rect_("View", s.canvas, {900, 1000}, {0.5f, 0.6f}, {0.5f, 0.6f});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // Anchored along the view's top edge with the pivot at the top, so the height set by the
    // fitter grows downwards. Without padding that height is 75 * 120 + 74 * 8 = 9592, far more
    // than the view's 1000, so most rows lie outside the mask.
    RectTransform* content = Rect_("Content", view, {0, 0}, {0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    scroll->content = content;
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = 8;
    list->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 75; ++i) {
        // Zero size is enough here: the row's height comes from the preferred 120 of its layout
        // element.
        RectTransform* row = Rect_("Row", content, {0, 0});
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 120;
        row->gameObject()->AddComponent<Image>();
        row->gameObject()->AddComponent<Button>();
        // The label covers most of its row, so it is kept out of raycasts and the row's own image
        // takes the hit.
        Rect_("Label", row, {-40, -20}, {0, 0}, {1, 1})->gameObject()->AddComponent<Image>()->raycastTarget =
            false;
    }
    RectTransform* gridRect = Rect_("Grid", s.canvas, {1000, 500}, {0.5f, 0.1f}, {0.5f, 0.1f});
    auto* grid = gridRect->gameObject()->AddComponent<GridLayoutGroup>();
    // A cell and its gap take 100, so 10 columns fit the 1000 width and 50 cells make 5 rows, 5 *
    // 90 + 4 * 10 = 490 high, within the 500 of the rect.
    grid->cellSize = {90, 90};
    grid->spacing = {10, 10};
    for (int i = 0; i < 50; ++i) {
        RectTransform* cell = Rect_("Cell", gridRect, {1, 1});
        cell->gameObject()->AddComponent<Image>();
        cell->gameObject()->AddComponent<Button>();
    }
    return s;
}

void BM_LayoutScreen(benchmark::State& state) {
    test::Harness h({.install = InstallUI});
    Build();
    // One frame runs before the timed loop, so that first-frame work stays out of the measurement.
    h.Step(1);
    for (auto _ : state) {
        Canvas::ForceUpdateCanvases();
        benchmark::ClobberMemory();
    }
    Screen::SetSize(540, 960);
}
BENCHMARK(BM_LayoutScreen)->Unit(benchmark::kMicrosecond);

void BM_RaycastScreen(benchmark::State& state) {
    test::Harness h({.install = InstallUI});
    Screen200 s = Build();
    h.Step(1);
    PointerEventData e;
    // With no canvas scaling the view spans x 90 to 990 and y 652 to 1652, so this point falls in
    // the list and not in the grid.
    e.position = {540, 1300};
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        s.events->RaycastAll(e, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    Screen::SetSize(540, 960);
}
BENCHMARK(BM_RaycastScreen)->Unit(benchmark::kMicrosecond);

void BM_EmitDrawsScreen(benchmark::State& state) {
    test::Harness h({.install = [](Engine& e) {
        InstallRender(e, RenderMode::Headless);
        InstallUI(e);
    }});
    Screen200 s = Build();
    h.Step(1);
    std::vector<DrawCall> draws;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later passes need not allocate again, and the counter
        // after the loop holds the draws of one pass rather than a running total.
        draws.clear();
        s.canvas->EmitCanvasDraws({nullptr, 1080, 1920}, draws);
        benchmark::DoNotOptimize(draws.data());
    }
    state.counters["draws"] = static_cast<double>(draws.size());
    Screen::SetSize(540, 960);
}
BENCHMARK(BM_EmitDrawsScreen)->Unit(benchmark::kMicrosecond);

// A HUD of 200 graphics placed by anchors alone (no layout group): 10 panels of 20 badges.
// A frame that draws nothing (a headless run) of it: unchanged (0), or with one counter's box
// resized every frame, as a HUD's counters and tweens do (1). The rects still settle where
// drawing would leave them.
void BM_HeadlessFrameHud(benchmark::State& state) {
    test::Harness h({.install = [](Engine& e) {
        InstallRender(e, RenderMode::Headless);
        InstallUI(e);
    }});
    Screen::SetSize(1080, 1920);
    GameObject* c = GameObject::Create("Canvas");
    RectTransform::Of(c);
    Canvas* canvas = c->AddComponent<Canvas>();
    c->AddComponent<CanvasScaler>();
    for (int p = 0; p < 10; ++p) {
        // Panel centres go from 0.05 to 0.86 of the height. At scale 1 they are 172.8 apart and
        // 150 high, so they do not overlap.
        const float y = 0.05f + 0.09f * float(p);
        RectTransform* panel = Rect_("Panel", canvas, {0, 150}, {0, y}, {1, y});
        for (int i = 0; i < 20; ++i) {
            const float x = 0.05f * float(i);
            // Each badge takes a twentieth of the panel's width, less 8: at scale 1, 1080 / 20 - 8
            // = 46.
            RectTransform* badge = Rect_("Badge", panel, {-8, -8}, {x, 0}, {x + 0.05f, 1});
            badge->gameObject()->AddComponent<Image>();
        }
    }
    RectTransform* counter = Rect_("Counter", canvas, {200, 80}, {1, 1}, {1, 1});
    Rect_("Digits", counter, {-10, -10}, {0, 0}, {1, 1})->gameObject()->AddComponent<Image>();
    h.Step(1);
    RenderSystem& render = *RenderSystem::Get();
    const bool counting = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        // The width runs 220, 240, 200 and round again, so it differs from the previous frame's
        // every time and no frame sets an unchanged size. Digits is stretched over the counter and
        // changes with it.
        if (counting) counter->SetSizeDelta({200.0f + float(++n % 3) * 20.0f, 80});
        render.RenderFrame();
    }
    Screen::SetSize(540, 960);
}
BENCHMARK(BM_HeadlessFrameHud)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
