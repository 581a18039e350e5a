// The cutter on a closed organic mesh of 5,000 triangles, through its middle, caps included.
#include <benchmark/benchmark.h>

#include "OrganicBlob.h"
#include "packages/slicing/MeshCutter.h"

namespace {

void BM_CutOrganicMeshThroughTheMiddle(benchmark::State& state) {
    const slicing::MeshGeometry mesh = bench::OrganicBlob();
    const engine::Plane plane(engine::Vector3{0.3f, 1.0f, 0.2f}.normalized(), engine::Vector3{0.02f, 0.05f, 0.0f});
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
