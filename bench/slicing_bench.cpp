// The cutter on a closed organic mesh of 5,000 triangles through its middle, caps included;
// and the character slicer on the posed player model, pieces with colliders and bodies.
#include <benchmark/benchmark.h>

#include "OrganicBlob.h"
#include "engine/animation/AnimationInstall.h"
#include "engine/animation/Animator.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/RenderInstall.h"
#include "engine/resources/Resources.h"
#include "harness/Harness.h"
#include "packages/slicing/CharacterSlicer.h"
#include "packages/slicing/MeshCutter.h"
#include "packages/slicing/SlicingTypes.h"

namespace {

void BM_CutOrganicMeshThroughTheMiddle(benchmark::State& state) {
    const slicing::MeshGeometry mesh = bench::OrganicBlob();
    const engine::Plane plane(engine::Vector3{0.3f, 1.0f, 0.2f}.normalized(),
                              engine::Vector3{0.02f, 0.05f, 0.0f});
    slicing::MeshCutter cutter;
    slicing::MeshGeometry negative, positive;
    for (auto _ : state) {
        const slicing::CutReport r = cutter.Cut(mesh, plane, negative, positive);
        benchmark::DoNotOptimize(r);
        if (!r.cut() || r.caps[0] != 1) state.SkipWithError("the plane should cut the mesh once");
    }
    state.counters["triangles"] = double(mesh.triangleCount());
}
BENCHMARK(BM_CutOrganicMeshThroughTheMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace

// The player model in a swing, cut at the waist by its character slicer: baking the pose,
// the cut, and both pieces with their renderers, convex colliders and rigid bodies.
namespace {

void BM_SlicePosedPlayer(benchmark::State& state) {
    engine::test::HarnessOptions o;
    o.install = [](engine::Engine& e) {
        engine::InstallPhysics(e);
        engine::InstallRender(e, engine::RenderMode::Headless);
        engine::InstallAnimation(e);
        slicing::RegisterSlicingTypes();
    };
    engine::test::Harness h(o);
    engine::GameObject* body =
        engine::InstantiateModel(engine::Resources::Load<engine::Model>("Models/Player"));
    auto* animator = body->AddComponent<engine::Animator>();
    animator->SetController(engine::Resources::Load<engine::AnimatorController>("Models/PlayerController"));
    animator->Play("Attack", 0, 0.4f);
    auto* slicer = body->AddComponent<slicing::CharacterSlicer>();
    h.Step(2);
    const engine::Plane waist(engine::Vector3{0.2f, 1, 0.1f}.normalized(), engine::Vector3{0, 1.0f, 0});
    for (auto _ : state) {
        const slicing::SliceResult r = slicer->Slice(waist);
        if (!r.cut) state.SkipWithError("the character was not cut");
        state.PauseTiming();
        engine::Object::DestroyImmediate(r.negative.get());
        engine::Object::DestroyImmediate(r.positive.get());
        body->SetActive(true);
        slicer->SetDead(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlicePosedPlayer)->Unit(benchmark::kMicrosecond);

}  // namespace
