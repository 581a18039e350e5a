#pragma once
// Closed shapes for the cutter's tests, built here rather than by the code under test: every
// one has split vertices at its seams (bit for bit in the same place), and Cross(b - a, c - a)
// of every triangle points out of the solid.
#include "engine/math/Vector3.h"
#include "packages/slicing/MeshGeometry.h"

namespace slicing::test {

// A box with flat faces (four vertices per face).
MeshGeometry Box(engine::Vector3 min, engine::Vector3 max, bool inward = false);
MeshGeometry Sphere(float radius, int segments, int rings);
MeshGeometry Torus(float radius, float tube, int segments, int sides);
// An L-shaped block: concave, so a cut across both arms gives two caps.
MeshGeometry LBlock();
// A box with a box-shaped hollow inside: a cut through it gives a cap with a hole.
MeshGeometry HollowBox();
// A flat square with one open edge loop: not closed.
MeshGeometry OpenQuad();
// Appends `b`'s vertices and triangles (sub-mesh by sub-mesh) to `a`.
void Append(MeshGeometry& a, const MeshGeometry& b);

}  // namespace slicing::test
