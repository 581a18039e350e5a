#pragma once
// The mesh cutter on arbitrary bytes: a small mesh (vertices on a coarse grid, so that many
// lie exactly on the plane or on top of each other) and a plane, cut, checked, and the piece
// cut again. Aborts when a piece is malformed. Shared by the fuzz target and its smoke test.
#include <cstddef>
#include <cstdint>

namespace fuzz {

void CutMeshBytes(const uint8_t* data, size_t size);

}  // namespace fuzz
