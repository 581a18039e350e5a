#pragma once
// The geometry a rope is drawn with, built from its particles: a smooth tube through them
// (a Catmull-Rom curve with capped ends, shaded in twisted strands), or one closed link per
// link of the rope, each turned a quarter round from the one before, so that they read as a
// chain.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace rope {

struct RopeMeshData {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Color> colors;  // shading that multiplies the material's colour
    std::vector<uint32_t> indices;
    void Clear();
};

struct TubeStyle {
    float radius = 0.025f;
    int sides = 8;         // around the tube
    int subdivisions = 3;  // curve samples per link
};

// Appends a tube through `points` (two or more); nothing for fewer.
void AppendTube(std::span<const engine::Vector3> points, const TubeStyle& style, RopeMeshData& out);

// Appends one link between every two consecutive points; `width` is a link's outer width.
// `parity` turns the first link (so that the links of a cut chain keep their alternation).
void AppendChainLinks(std::span<const engine::Vector3> points, float width, int parity, RopeMeshData& out);

}  // namespace rope
