#pragma once
// What a cut piece must satisfy, as messages (empty when all is well) so that a property test
// over many planes can say which plane broke what.
#include <string>

#include "engine/math/Plane.h"
#include "packages/slicing/MeshGeometry.h"

namespace slicing::test {

// Every edge, with vertices welded by position (within `weld`), is used once in each
// direction: the surface is closed, consistently oriented and has no T-junctions.
std::string CheckClosed(const MeshGeometry& mesh, float weld);
// No triangle whose area is tiny next to its longest edge (a sliver or a repeated corner).
std::string CheckNoDegenerateTriangles(const MeshGeometry& mesh, double minRatio = 1e-7);
// The cap sub-mesh lies in the plane, faces `outward` and has that normal on every vertex.
std::string CheckCap(const MeshGeometry& piece, size_t capSubMesh, const engine::Plane& plane,
                     engine::Vector3 outward, float tolerance);
// Every vertex is on the piece's side of the plane (within `tolerance`), or in it.
std::string CheckSide(const MeshGeometry& piece, const engine::Plane& plane, int side, float tolerance);

}  // namespace slicing::test
