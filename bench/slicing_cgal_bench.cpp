// Our cutter and CGAL's polygon-mesh clipping side by side: the same 5,000-triangle organic
// mesh, the same plane, both pieces closed. CGAL clips away one side per call, so its figure
// is two clips (one per piece), each closing its piece; ours makes both pieces in one call.
// Built only where CGAL is installed, and never in the sanitizer build.
#include <benchmark/benchmark.h>

#include <map>
#include <tuple>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>

#include "OrganicBlob.h"
#include "packages/slicing/MeshCutter.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

const engine::Plane kPlane(engine::Vector3{0.3f, 1.0f, 0.2f}.normalized(),
                           engine::Vector3{0.02f, 0.05f, 0.0f});

// CGAL needs one vertex per place: the seam's copies are welded.
SurfaceMesh ToSurfaceMesh(const slicing::MeshGeometry& m) {
    SurfaceMesh out;
    std::map<std::tuple<float, float, float>, SurfaceMesh::Vertex_index> welded;
    std::vector<SurfaceMesh::Vertex_index> ids;
    for (const engine::Vector3& p : m.positions) {
        auto [it, added] = welded.try_emplace({p.x, p.y, p.z});
        if (added) it->second = out.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
        ids.push_back(it->second);
    }
    for (const auto& sub : m.subMeshes)
        for (size_t t = 0; t + 2 < sub.size(); t += 3)
            out.add_face(ids[sub[t]], ids[sub[t + 1]], ids[sub[t + 2]]);
    return out;
}

void BM_OursBothPieces(benchmark::State& state) {
    const slicing::MeshGeometry mesh = bench::OrganicBlob();
    slicing::MeshCutter cutter;
    slicing::MeshGeometry negative, positive;
    for (auto _ : state) {
        const slicing::CutReport r = cutter.Cut(mesh, kPlane, negative, positive);
        benchmark::DoNotOptimize(r);
        if (!r.cut()) state.SkipWithError("no cut");
    }
}
BENCHMARK(BM_OursBothPieces)->Unit(benchmark::kMicrosecond);

void BM_CgalClipBothPieces(benchmark::State& state) {
    const SurfaceMesh mesh = ToSurfaceMesh(bench::OrganicBlob());
    const engine::Vector3 n = kPlane.normal;
    const Kernel::Plane_3 below(n.x, n.y, n.z, kPlane.distance), above(-n.x, -n.y, -n.z, -kPlane.distance);
    namespace PMP = CGAL::Polygon_mesh_processing;
    for (auto _ : state) {
        state.PauseTiming();
        SurfaceMesh negative = mesh, positive = mesh;
        state.ResumeTiming();
        const bool a = PMP::clip(negative, below, CGAL::parameters::clip_volume(true));
        const bool b = PMP::clip(positive, above, CGAL::parameters::clip_volume(true));
        benchmark::DoNotOptimize(a && b);
        if (!a || !b || negative.number_of_faces() == 0 || positive.number_of_faces() == 0)
            state.SkipWithError("CGAL did not clip");
    }
}
BENCHMARK(BM_CgalClipBothPieces)->Unit(benchmark::kMicrosecond);

}  // namespace
