#pragma once
// The plain geometry the cutter works on: vertex attributes side by side and one triangle
// list per sub-mesh. Kept apart from engine::Mesh (it needs only the engine's math) so that
// cuts run on any thread, in tools and in the fuzz target.
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace slicing {

struct MeshGeometry {
    // One entry per vertex; normals, uvs and colours may be empty (the attribute is absent).
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Color> colors;
    // Three vertex indices per triangle; Cross(b - a, c - a) points out of the solid.
    std::vector<std::vector<uint32_t>> subMeshes;

    // Empties every list but keeps the storage (and the number of sub-meshes).
    void Clear();
    int vertexCount() const { return int(positions.size()); }
    size_t triangleCount() const;
};

// Volume enclosed by a closed, outward-facing mesh (negative when it faces inward).
double SignedVolume(const MeshGeometry& mesh);
// Box around the vertices (an empty box at the origin without vertices).
engine::Bounds ComputeBounds(const MeshGeometry& mesh);

}  // namespace slicing
