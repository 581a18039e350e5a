// Renderer costs on the CPU: culling and submitting many mesh renderers, rebuilding and
// uploading the blade's strip mesh, and laying out mixed Latin and CJK text. The GL variants
// run on the offscreen context and are skipped where none can be made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "BenchOffscreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/text/TextLayout.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// 1000 cubes in a 10 x 10 x 10 block, half of them inside the camera's view, half behind it,
// with four materials.
void BuildCrowd(test::Harness& h) {
    Mesh* cube = h.engine().CreateAsset<Mesh>();
    BuildCube(*cube);
    Material* mats[4];
    for (int i = 0; i < 4; ++i) {
        mats[i] = h.engine().CreateAsset<Material>(Shader::Find(i == 3 ? "Unlit/Transparent" : "Lit"));
        mats[i]->SetColor(Color{0.2f * float(i), 0.5f, 0.8f, i == 3 ? 0.5f : 1.0f});
    }
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("Cube");
        const float x = float(i % 10) * 2 - 9, y = float((i / 10) % 10) * 2 - 9, z = float(i / 100) * 2;
        go->transform()->SetPosition({x, y, i % 2 ? z + 2 : -z - 30});
        go->AddComponent<MeshFilter>()->SetSharedMesh(cube);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(mats[i % 4]);
    }
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -25});
    cam->AddComponent<Camera>();
}

void CullAndSubmit(benchmark::State& state, RenderMode mode) {
    if (mode == RenderMode::Offscreen && !BenchOffscreenWindow()) {
        state.SkipWithError("no offscreen GL context here");
        return;
    }
    test::HarnessOptions o;
    o.install = [mode](Engine& e) { InstallRender(e, mode); };
    test::Harness h(o);
    BuildCrowd(h);
    h.Step(2);
    RenderSystem& rs = *h.engine().GetSystem<RenderSystem>();
    for (auto _ : state) rs.RenderFrame();
    state.counters["drawn"] = rs.lastFrameStats().renderersDrawn;
    state.counters["considered"] = rs.lastFrameStats().renderersConsidered;
}

// The null device that takes the draws (as tests see them).
void BM_CullAndSubmit1000Renderers_NullDevice(benchmark::State& state) {
    CullAndSubmit(state, RenderMode::Recording);
}
BENCHMARK(BM_CullAndSubmit1000Renderers_NullDevice)->Unit(benchmark::kMicrosecond);

// A headless run's frame: no draws taken, nothing culled.
void BM_CullAndSubmit1000Renderers_Headless(benchmark::State& state) {
    CullAndSubmit(state, RenderMode::Headless);
}
BENCHMARK(BM_CullAndSubmit1000Renderers_Headless)->Unit(benchmark::kMicrosecond);

void BM_CullAndSubmit1000Renderers_GL(benchmark::State& state) {
    CullAndSubmit(state, RenderMode::Offscreen);
}
BENCHMARK(BM_CullAndSubmit1000Renderers_GL)->Unit(benchmark::kMicrosecond);

// The blade's strip: 60 points moving every frame, baked facing the camera into a dynamic mesh.
struct Strip {
    test::Harness harness;
    LineRenderer* line = nullptr;
    Camera* camera = nullptr;
    Mesh* mesh = nullptr;
    std::vector<Vector3> points = std::vector<Vector3>(60);
    int frame = 0;

    explicit Strip(test::HarnessOptions o) : harness(std::move(o)) {
        line = GameObject::Create("Blade")->AddComponent<LineRenderer>();
        line->widthCurve = AnimationCurve::EaseInOut(0, 0.05f, 1, 0.4f);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->transform()->SetPosition({0, 2, -8});
        mesh = harness.engine().CreateAsset<Mesh>();
        mesh->MarkDynamic();
    }
    void Rebuild() {
        ++frame;
        for (size_t i = 0; i < points.size(); ++i) {
            const float t = float(i) / 59.0f;
            points[i] = {t * 4 - 2, std::sin(t * 3 + float(frame) * 0.1f), 0.5f * t};
        }
        line->SetPositions(points);
        line->BakeMesh(mesh, camera);
    }
};

void BM_StripRebuild60Points(benchmark::State& state) {
    test::HarnessOptions o;
    o.install = [](Engine& e) { InstallRender(e, RenderMode::Headless); };
    Strip s(o);
    for (auto _ : state) {
        s.Rebuild();
        benchmark::DoNotOptimize(s.mesh->vertices().data());
    }
}
BENCHMARK(BM_StripRebuild60Points)->Unit(benchmark::kMicrosecond);

void BM_StripRebuildAndUpload60Points_GL(benchmark::State& state) {
    if (!BenchOffscreenWindow()) {
        state.SkipWithError("no offscreen GL context here");
        return;
    }
    test::HarnessOptions o;
    o.install = [](Engine& e) { InstallRender(e, RenderMode::Offscreen); };
    Strip s(o);
    RenderDevice& device = s.harness.engine().GetSystem<RenderSystem>()->device();
    Material* glow = s.harness.engine().CreateAsset<Material>(Shader::Find("Glow/Additive"));
    ViewDesc view;
    view.width = view.height = 64;  // a small viewport: the rasteriser's work is not what is measured
    view.viewProjection = s.camera->projectionInfo().viewProjection();
    DrawCall call;
    call.mesh = s.mesh;
    call.material = glow;
    for (auto _ : state) {
        s.Rebuild();
        device.Upload(*s.mesh);
        // Drawing it and ending the frame, as the game does once a frame, is not timed.
        state.PauseTiming();
        device.BeginFrame(64, 64);
        device.BeginView(view);
        device.Draw(call);
        device.EndFrame();
        state.ResumeTiming();
    }
    state.counters["uploads"] = device.stats().meshUploads;
}
BENCHMARK(BM_StripRebuildAndUpload60Points_GL)->Unit(benchmark::kMicrosecond);

void BM_Layout1000MixedGlyphs(benchmark::State& state) {
    std::string err;
    auto font = Font::FromFaces({{SystemFonts::kLatin}, {SystemFonts::kCjk}}, &err);
    if (!font) {
        state.SkipWithError(("fonts missing: " + err).c_str());
        return;
    }
    // Menus and dialogue mix both scripts; 1000 characters, spaces included.
    const std::string unit = "Slice the rope 切断绳子, save the hostage 救出人质! ";
    std::string text;
    size_t chars = 0;
    while (chars < 1000) {
        for (size_t pos = 0; pos < unit.size() && chars < 1000;) {
            const size_t start = pos;
            DecodeUtf8(unit, pos);
            text.append(unit, start, pos - start);
            ++chars;
        }
    }
    TextSettings st;
    st.fontSize = 36;
    st.hasBox = true;
    st.boxWidth = 1000;
    st.boxHeight = 2000;
    st.wrap = state.range(0) != 0;
    TextLayoutResult out;
    LayoutText(font->glyphs(), text, st, out);  // rasterises every glyph once
    for (auto _ : state) {
        LayoutText(font->glyphs(), text, st, out);
        benchmark::DoNotOptimize(out.glyphs.data());
    }
    state.counters["glyphs"] = double(out.glyphs.size());
    state.counters["lines"] = out.lineCount;
}
BENCHMARK(BM_Layout1000MixedGlyphs)->Arg(0)->Arg(1)->ArgName("wrap")->Unit(benchmark::kMicrosecond);

}  // namespace
