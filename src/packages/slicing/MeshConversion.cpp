/*
 * Copies vertex attributes and the triangle indices of each sub-mesh between an engine mesh and a
 * plain geometry struct, array by array, so that cutting can work without the engine's mesh class.
 */
#include "packages/slicing/MeshConversion.h"

#include "engine/render/Mesh.h"

namespace slicing {

MeshGeometry GeometryFromMesh(const engine::Mesh& mesh) {
    MeshGeometry g;
    g.positions = mesh.vertices();
    g.normals = mesh.normals();
    g.uvs = mesh.uv();
    g.colors = mesh.colors();
    // One list per sub-mesh, empty ones included, so that number s means the same sub-mesh in both
    // forms.
    g.subMeshes.resize(size_t(mesh.subMeshCount()));
    for (int s = 0; s < mesh.subMeshCount(); ++s) g.subMeshes[size_t(s)] = mesh.GetIndices(s);
    return g;
}

void GeometryToMesh(const MeshGeometry& geometry, engine::Mesh& mesh) {
    mesh.Clear();
    mesh.SetVertices(geometry.positions);
    mesh.SetNormals(geometry.normals);
    mesh.SetUVs(0, geometry.uvs);
    mesh.SetColors(geometry.colors);
    mesh.SetSubMeshCount(int(geometry.subMeshes.size()));
    for (size_t s = 0; s < geometry.subMeshes.size(); ++s)
        mesh.SetTriangles(std::span<const uint32_t>(geometry.subMeshes[s]), int(s), false);
    mesh.RecalculateBounds();
}

}  // namespace slicing
