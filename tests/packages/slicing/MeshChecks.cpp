/*
 * Checks a cut mesh against the properties a good piece must have, and answers with a message
 * about the first fault found or with an empty string. The closedness check works on welded ids
 * instead of vertex indices, because vertices that differ only in normal or uv share a place and
 * must count as one corner. The others read the positions directly. Triangles are taken three
 * indices at a time, and positions are looked up without a range check, so the indices must be
 * valid before a mesh comes here.
 */
#include "MeshChecks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fmt/format.h>

namespace slicing::test {

using engine::Vector3;

namespace {

// Welds positions closer than `weld` (per axis) into one id.
std::vector<int> Weld(const MeshGeometry& mesh, float weld) {
    const size_t n = mesh.positions.size();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Sorting by x lets the search below stop at the first vertex more than `weld` further along.
    // The positions must not be NaN, which would break the ordering that std::sort requires.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return mesh.positions[size_t(a)].x < mesh.positions[size_t(b)].x; });
    std::vector<int> id(n, -1);
    int next = 0;
    for (size_t i = 0; i < n; ++i) {
        const int a = order[i];
        if (id[size_t(a)] >= 0) continue;
        id[size_t(a)] = next;
        const Vector3 pa = mesh.positions[size_t(a)];
        // Distance is measured from the vertex that opened the group, so welding does not chain:
        // with a weld of 1, points at x = 0, 0.8 and 1.6 give two groups, the third on its own.
        // Vertices before i already have ids and need no second look.
        for (size_t j = i + 1; j < n && mesh.positions[size_t(order[j])].x - pa.x <= weld; ++j) {
            const Vector3 pb = mesh.positions[size_t(order[j])];
            if (id[size_t(order[j])] < 0 && std::abs(pb.y - pa.y) <= weld && std::abs(pb.z - pa.z) <= weld)
                id[size_t(order[j])] = next;
        }
        ++next;
    }
    return id;
}

}  // namespace

std::string CheckClosed(const MeshGeometry& mesh, float weld) {
    const std::vector<int> id = Weld(mesh, weld);
    // Every edge once as (low id, high id, direction): closed means each appears exactly
    // twice, once each way.
    struct Edge {
        uint64_t key;
        bool forward;
        bool operator<(const Edge& o) const { return key != o.key ? key < o.key : forward < o.forward; }
    };
    // Edges of all sub-meshes go into one list, since a cap and the surface around it meet along
    // edges that belong to different sub-meshes.
    std::vector<Edge> edges;
    for (const auto& sub : mesh.subMeshes)
        for (size_t t = 0; t + 2 < sub.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const int a = id[sub[t + size_t(k)]], b = id[sub[t + size_t(k + 1) % 3]];
                if (a == b) return fmt::format("triangle {} has two corners in one place", t / 3);
                // Both directions of an edge get the same key, the lower id in the upper 32 bits.
                // Ids 5 to 2 and 2 to 5 both give 2 << 32 | 5 and differ only in `forward`.
                edges.push_back({uint64_t(uint32_t(std::min(a, b))) << 32 | uint32_t(std::max(a, b)), a < b});
            }
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size();) {
        size_t j = i;
        int forward = 0;
        for (; j < edges.size() && edges[j].key == edges[i].key; ++j) forward += edges[j].forward;
        const int backward = int(j - i) - forward;
        // An open border shows up as 1 and 0, two neighbours wound against each other as 2 and 0,
        // and an edge shared by four triangles as 2 and 2.
        if (forward != 1 || backward != 1) {
            const int first = int(edges[i].key >> 32);
            // The upper half of the key is the low id; the first vertex carrying it stands for the
            // whole welded group.
            const Vector3 p = mesh.positions[size_t(std::find(id.begin(), id.end(), first) - id.begin())];
            return fmt::format("edge at ({}, {}, {}) is used {} times one way and {} the other", p.x, p.y,
                               p.z, forward, backward);
        }
        i = j;
    }
    return {};
}

std::string CheckNoDegenerateTriangles(const MeshGeometry& mesh, double minRatio) {
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const auto& sub = mesh.subMeshes[s];
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            const Vector3 a = mesh.positions[sub[t]], b = mesh.positions[sub[t + 1]],
                          c = mesh.positions[sub[t + 2]];
            const double area2 = Vector3::Cross(b - a, c - a).magnitude();
            const double longest =
                std::max({(b - a).sqrMagnitude(), (c - b).sqrMagnitude(), (a - c).sqrMagnitude()});
            // `area2` is twice the area, so dividing it by the squared longest edge gives a ratio
            // that does not change with the mesh's scale. Written as a negation so that NaN fails
            // too; a triangle shrunk to a point fails as 0 > 0 and is reported with ratio 0,
            // without a division by zero.
            if (!(area2 > minRatio * longest))
                return fmt::format("sub-mesh {} triangle {} is degenerate (area ratio {})", s, t / 3,
                                   longest > 0 ? area2 / longest : 0.0);
        }
    }
    return {};
}

std::string CheckCap(const MeshGeometry& piece, size_t capSubMesh, const engine::Plane& plane,
                     Vector3 outward, float tolerance) {
    if (capSubMesh >= piece.subMeshes.size()) return "no cap sub-mesh";
    const auto& cap = piece.subMeshes[capSubMesh];
    for (size_t t = 0; t + 2 < cap.size(); t += 3) {
        const Vector3 a = piece.positions[cap[t]], b = piece.positions[cap[t + 1]],
                      c = piece.positions[cap[t + 2]];
        for (const Vector3& p : {a, b, c})
            if (std::abs(plane.GetDistanceToPoint(p)) > tolerance)
                return fmt::format("cap triangle {} is {} off the plane", t / 3, plane.GetDistanceToPoint(p));
        // In doubles: a float cross product of a small triangle far from the origin is noise.
        const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
        const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
        const double facing = (uy * vz - uz * vy) * outward.x + (uz * vx - ux * vz) * outward.y +
                              (ux * vy - uy * vx) * outward.z;
        // Only the sign counts, as `facing` is not normalised. A triangle without area gives 0 and
        // is refused as well.
        if (facing <= 0) return fmt::format("cap triangle {} faces into the piece", t / 3);
        // `outward` must have unit length for this limit, which allows about 2.6 degrees. A mesh
        // without normals skips the check.
        for (int k = 0; k < 3; ++k)
            if (!piece.normals.empty() && Vector3::Dot(piece.normals[cap[t + size_t(k)]], outward) < 0.999f)
                return fmt::format("cap triangle {} has a normal off the plane's", t / 3);
    }
    return {};
}

std::string CheckSide(const MeshGeometry& piece, const engine::Plane& plane, int side, float tolerance) {
    for (size_t i = 0; i < piece.positions.size(); ++i) {
        // `side` is 1 or -1 and flips the distance, so that positive means the right side for
        // either piece.
        const float d = plane.GetDistanceToPoint(piece.positions[i]) * float(side);
        if (d < -tolerance) return fmt::format("vertex {} is {} on the wrong side", i, -d);
    }
    return {};
}

}  // namespace slicing::test
