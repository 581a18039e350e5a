#pragma once
// A closed sphere-like mesh from a radius function: rings of vertices from pole to pole, the
// first column repeated at the seam (bit for bit), and single pole vertices so that no
// triangle has two corners in one place. segments x (rings - 1) x 2 triangles. Header-only,
// for the cutter's tests and benchmarks.
#include <cmath>
#include <cstdint>
#include <vector>

#include "packages/slicing/MeshGeometry.h"

namespace slicing::test {

// `surface(theta, phi)` gives the point at polar angle theta (0 at the top) and azimuth phi.
template <class Surface>
MeshGeometry RoundShape(int segments, int rings, Surface surface) {
    using engine::Vector3;
    MeshGeometry m;
    m.subMeshes.resize(1);
    const float pi = 3.14159265358979f;
    auto at = [&](int s, int r) {
        return surface(pi * float(r) / float(rings), 2 * pi * float(s % segments) / float(segments));
    };
    auto add = [&](Vector3 p, engine::Vector2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(p.normalized());
        m.uvs.push_back(uv);
        m.colors.push_back(engine::Color::white);
        return uint32_t(m.positions.size() - 1);
    };
    const uint32_t top = add(at(0, 0), {0.5f, 1}), bottom = add(at(0, rings), {0.5f, 0});
    const uint32_t first = uint32_t(m.positions.size());
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s <= segments; ++s)
            add(at(s, r), {float(s) / float(segments), 1 - float(r) / float(rings)});
    auto g = [&](int s, int r) { return first + uint32_t((r - 1) * (segments + 1) + s); };
    auto& t = m.subMeshes[0];
    for (int s = 0; s < segments; ++s) {
        t.insert(t.end(), {top, g(s + 1, 1), g(s, 1)});
        t.insert(t.end(), {bottom, g(s, rings - 1), g(s + 1, rings - 1)});
        for (int r = 1; r + 1 < rings; ++r) {
            t.insert(t.end(), {g(s, r), g(s + 1, r), g(s + 1, r + 1)});
            t.insert(t.end(), {g(s, r), g(s + 1, r + 1), g(s, r + 1)});
        }
    }
    return m;
}

}  // namespace slicing::test
