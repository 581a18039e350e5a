#pragma once
// A closed, lumpy, sphere-like mesh for the slicing benchmarks: a few smooth waves on a
// sphere, so that it has what organic content has (curvature everywhere, a seam, no flat
// faces). 50 segments x 51 rings give 5,000 triangles.
#include <cmath>

#include "packages/slicing/RoundShape.h"

namespace bench {

inline slicing::MeshGeometry OrganicBlob(int segments = 50, int rings = 51) {
    return slicing::test::RoundShape(segments, rings, [](float theta, float phi) {
        const float bump = 1.0f + 0.12f * std::sin(3 * theta) * std::cos(2 * phi) +
                           0.08f * std::sin(5 * phi + theta) + 0.05f * std::cos(7 * theta - 3 * phi);
        return engine::Vector3{std::sin(theta) * std::cos(phi), std::cos(theta) * 1.3f,
                               std::sin(theta) * std::sin(phi)} *
               bump;
    });
}

}  // namespace bench
