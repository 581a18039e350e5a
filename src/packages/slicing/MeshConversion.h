#pragma once
// Between the engine's meshes and the cutter's plain geometry.
#include "packages/slicing/MeshGeometry.h"

namespace engine {
class Mesh;
}

namespace slicing {

// The mesh's vertices, normals, first uv channel, colours and sub-meshes.
MeshGeometry GeometryFromMesh(const engine::Mesh& mesh);
// Replaces the mesh's content by the geometry.
void GeometryToMesh(const MeshGeometry& geometry, engine::Mesh& mesh);

}  // namespace slicing
