/*
 * Reads the input as a stream: first the vertex count, triangle count and flags, then the
 * vertices, the indices and the first plane. The second plane's bytes are read only when the first
 * cut succeeds. CheckPiece compares each resulting piece with the mesh it was cut from, and a
 * failed Require aborts, which the fuzzer sees as a crash.
 */
#include "CutFuzzEntry.h"

#include <cstdio>
#include <cstdlib>

#include "packages/slicing/MeshCutter.h"

namespace fuzz {

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size, at = 0;
    // Zero past the end, so an input of any length, even empty, still gives a whole mesh.
    uint8_t Next() { return at < size ? data[at++] : 0; }
    // A signed byte in sixteenths: -8 to 7.9375.
    float Coord() { return float(int8_t(Next())) / 16.0f; }
};

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "cut fuzz: %s\n", what);
    std::abort();
}

void CheckPiece(const slicing::MeshGeometry& m, const slicing::MeshGeometry& source) {
    const size_t n = m.positions.size();
    Require(source.normals.empty() || m.normals.size() == n, "normals do not match the vertices");
    Require(source.uvs.empty() || m.uvs.size() == n, "uvs do not match the vertices");
    Require(source.colors.empty() || m.colors.size() == n, "colours do not match the vertices");
    for (const auto& sub : m.subMeshes) {
        Require(sub.size() % 3 == 0, "a sub-mesh is not made of triangles");
        for (uint32_t i : sub) Require(i < n, "an index points past the vertices");
    }
}

}  // namespace

void CutMeshBytes(const uint8_t* data, size_t size) {
    Bytes in{data, size};
    slicing::MeshGeometry mesh;
    // 3 to 63 vertices and 1 to 128 triangles.
    const int vertices = 3 + in.Next() % 61;
    const int triangles = 1 + in.Next() % 128;
    const uint8_t flags = in.Next();
    for (int i = 0; i < vertices; ++i) {
        mesh.positions.push_back({in.Coord(), in.Coord(), in.Coord()});
        if (flags & 1) mesh.normals.push_back({in.Coord(), in.Coord(), in.Coord()});
        if (flags & 2) mesh.uvs.push_back({in.Coord(), in.Coord()});
        if (flags & 4) mesh.colors.push_back({in.Coord(), in.Coord(), in.Coord(), 1});
    }
    // The low three bits choose the attributes, the rest 1 to 3 sub-meshes. Flags 42 gives uvs
    // only, and 42 >> 3 = 5, 5 % 3 = 2, so 3 sub-meshes.
    mesh.subMeshes.resize(1 + (flags >> 3) % 3);
    for (int t = 0; t < triangles; ++t) {
        auto& sub = mesh.subMeshes[size_t(t) % mesh.subMeshes.size()];
        // In range by the modulo, but corners may repeat.
        for (int k = 0; k < 3; ++k) sub.push_back(in.Next() % uint32_t(vertices));
    }
    const engine::Vector3 normal{in.Coord(), in.Coord(), in.Coord()};
    engine::Plane plane;
    plane.normal = normal;
    plane.distance = in.Coord();

    slicing::MeshCutter cutter;
    slicing::MeshGeometry negative, positive, again, other;
    const slicing::CutReport r = cutter.Cut(mesh, plane, negative, positive);
    if (!r.cut()) return;
    CheckPiece(negative, mesh);
    CheckPiece(positive, mesh);
    Require(negative.subMeshes.size() == mesh.subMeshes.size() + 1, "the caps have no sub-mesh of their own");
    slicing::CutOptions recut;
    // The index just past the source's sub-meshes, where the first cut put its caps.
    recut.capSubMesh = int(mesh.subMeshes.size());
    engine::Plane second;
    second.normal = {in.Coord(), in.Coord(), in.Coord()};
    second.distance = in.Coord();
    if (cutter.Cut(positive, second, again, other, recut).cut()) {
        CheckPiece(again, positive);
        CheckPiece(other, positive);
        Require(again.subMeshes.size() == positive.subMeshes.size(), "a second cut added a sub-mesh");
    }
}

}  // namespace fuzz
