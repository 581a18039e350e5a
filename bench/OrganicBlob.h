#pragma once
// A closed, lumpy, sphere-like mesh for the slicing benchmarks: rings of vertices from pole
// to pole displaced by a few smooth waves, with single pole vertices and one seam column,
// so that it has what organic content has (curvature everywhere, a seam, no flat faces).
// segments x (rings - 1) x 2 triangles: 50 x 51 gives 5,000.
#include <cmath>
#include <cstdint>

#include "packages/slicing/MeshGeometry.h"

namespace bench {

inline slicing::MeshGeometry OrganicBlob(int segments = 50, int rings = 51) {
    using engine::Vector3;
    slicing::MeshGeometry m;
    m.subMeshes.resize(1);
    const float pi = 3.14159265358979f;
    auto at = [&](int s, int r) {
        const float theta = pi * float(r) / float(rings), phi = 2 * pi * float(s % segments) / float(segments);
        const float bump = 1.0f + 0.12f * std::sin(3 * theta) * std::cos(2 * phi) + 0.08f * std::sin(5 * phi + theta) +
                           0.05f * std::cos(7 * theta - 3 * phi);
        return Vector3{std::sin(theta) * std::cos(phi), std::cos(theta) * 1.3f, std::sin(theta) * std::sin(phi)} * bump;
    };
    auto add = [&](Vector3 p, engine::Vector2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(p.normalized());
        m.uvs.push_back(uv);
        return uint32_t(m.positions.size() - 1);
    };
    const uint32_t top = add(at(0, 0), {0.5f, 1}), bottom = add(at(0, rings), {0.5f, 0});
    const uint32_t first = uint32_t(m.positions.size());
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s <= segments; ++s) add(at(s, r), {float(s) / float(segments), 1 - float(r) / float(rings)});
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

}  // namespace bench
