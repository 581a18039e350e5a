/*
 * Builds small meshes by hand as parallel vertex arrays plus index lists. Flat faces go through
 * Quad, which gives each one four vertices of its own, and Prism adds fans for its two ends; the
 * round shapes evaluate a formula over a pair of angles. Except for Sphere, which hands its
 * formula to RoundShape, the shapes start from Empty, whose single sub-mesh the builders fill.
 * Positions, normals, uvs and colours have to grow together, because one index reads all four.
 */
#include "TestShapes.h"

#include <cmath>

#include "RoundShape.h"

namespace slicing::test {

using engine::Vector2;
using engine::Vector3;

namespace {

void Quad(MeshGeometry& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // a b c d go round the face so that Cross(b - a, c - a) faces out.
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    // Taken before the pushes, so it is the index of corner a. The two triangles are then a b c
    // and a c d, sharing the diagonal from a to c.
    const uint32_t base = uint32_t(m.positions.size());
    for (const Vector3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}});
    m.colors.insert(m.colors.end(), 4, engine::Color::white);
    m.subMeshes[0].insert(m.subMeshes[0].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshGeometry Empty() {
    MeshGeometry m;
    m.subMeshes.resize(1);
    return m;
}

// Prism over a polygon in the x-y plane (counter-clockwise), from z0 to z1; the end faces are
// fans from `fanFrom`, which must see the whole polygon.
MeshGeometry Prism(const std::vector<Vector2>& poly, float z0, float z1, size_t fanFrom) {
    MeshGeometry m = Empty();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = poly[i], b = poly[(i + 1) % n];
        Quad(m, {a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1});
    }
    for (int end = 0; end < 2; ++end) {
        const float z = end ? z1 : z0;
        const Vector3 normal{0, 0, end ? 1.0f : -1.0f};
        const uint32_t base = uint32_t(m.positions.size());
        for (const Vector2& p : poly) {
            m.positions.push_back({p.x, p.y, z});
            m.normals.push_back(normal);
            m.uvs.push_back(p);
            m.colors.push_back(engine::Color::white);
        }
        // n corners give n - 2 triangles: with n = 6 and fanFrom = 3 they are 3 4 5, 3 5 0, 3 0 1
        // and 3 1 2.
        for (size_t k = 1; k + 1 < n; ++k) {
            const uint32_t a = base + uint32_t(fanFrom), b = base + uint32_t((fanFrom + k) % n),
                           c = base + uint32_t((fanFrom + k + 1) % n);
            // Counter-clockwise in x-y faces +z.
            if (end)
                m.subMeshes[0].insert(m.subMeshes[0].end(), {a, b, c});
            else
                m.subMeshes[0].insert(m.subMeshes[0].end(), {a, c, b});
        }
    }
    return m;
}

}  // namespace

void Append(MeshGeometry& a, const MeshGeometry& b) {
    // Has to be read before a grows. A box has 24 vertices, so index 0 of a second box appended to
    // it becomes 24.
    const uint32_t base = uint32_t(a.positions.size());
    a.positions.insert(a.positions.end(), b.positions.begin(), b.positions.end());
    a.normals.insert(a.normals.end(), b.normals.begin(), b.normals.end());
    a.uvs.insert(a.uvs.end(), b.uvs.begin(), b.uvs.end());
    a.colors.insert(a.colors.end(), b.colors.begin(), b.colors.end());
    if (a.subMeshes.size() < b.subMeshes.size()) a.subMeshes.resize(b.subMeshes.size());
    for (size_t s = 0; s < b.subMeshes.size(); ++s)
        for (uint32_t i : b.subMeshes[s]) a.subMeshes[s].push_back(base + i);
}

MeshGeometry Box(Vector3 lo, Vector3 hi, bool inward) {
    MeshGeometry m = Empty();
    const Vector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3},
                             {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 7, 6, 2}};
    for (const auto& f : faces) {
        // Reversing the corner order turns both the winding and the normal that Quad derives from
        // it.
        if (inward)
            Quad(m, c[f[3]], c[f[2]], c[f[1]], c[f[0]]);
        else
            Quad(m, c[f[0]], c[f[1]], c[f[2]], c[f[3]]);
    }
    return m;
}

MeshGeometry Sphere(float radius, int segments, int rings) {
    return RoundShape(segments, rings, [radius](float theta, float phi) {
        return Vector3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)} *
               radius;
    });
}

MeshGeometry Torus(float radius, float tube, int segments, int sides) {
    MeshGeometry m = Empty();
    const float pi = 3.14159265358979f;
    for (int i = 0; i <= segments; ++i)
        for (int j = 0; j <= sides; ++j) {
            // The modulo makes the last column repeat the first one's angle exactly; the sine of a
            // rounded 2 * pi is not quite zero and would leave a gap at the seam. The uvs below
            // use plain i and j, so they still run up to 1.
            const float u = 2 * pi * float(i % segments) / float(segments);
            const float v = 2 * pi * float(j % sides) / float(sides);
            const Vector3 centre{std::cos(u) * radius, 0, std::sin(u) * radius};
            const Vector3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
            m.positions.push_back(centre + n * tube);
            m.normals.push_back(n);
            m.uvs.push_back({float(i) / float(segments), float(j) / float(sides)});
            m.colors.push_back(engine::Color::white);
        }
    // Each i has sides + 1 vertices, the seam copy included: with sides = 8, at(1, 0) is 9.
    auto at = [&](int i, int j) { return uint32_t(i * (sides + 1) + j); };
    auto& t = m.subMeshes[0];
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            t.insert(t.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            t.insert(t.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    return m;
}

// Fanned from corner 1 at (2, 0) instead, the ends would get the triangle (2, 0), (1, 1), (1, 2),
// which reaches into the notch and winds the wrong way.
MeshGeometry LBlock() {
    // The fan starts at the inner corner, which sees every other corner.
    return Prism({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, -0.5f, 0.5f, 3);
}

MeshGeometry HollowBox() {
    MeshGeometry m = Box({-1, -1, -1}, {1, 1, 1});
    // The solid lies between the two boxes, so out of the solid means into the hollow here.
    Append(m, Box({-0.5f, -0.6f, -0.4f}, {0.5f, 0.6f, 0.4f}, true));
    return m;
}

MeshGeometry OpenQuad() {
    MeshGeometry m = Empty();
    Quad(m, {-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1});
    return m;
}

}  // namespace slicing::test
