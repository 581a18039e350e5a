/*
 * Splits an indexed triangle mesh at a plane into two geometries and closes each with flat
 * polygons. Cut checks and classifies the vertices first and returns before touching the outputs
 * when there is nothing to split; then it copies vertices, clips triangle by triangle and records
 * the outline each piece gets in the plane. The outline is kept as directed pairs of node numbers,
 * a node being one exact position, so duplicated seam vertices meet again. BuildCaps then turns
 * each side's outline into loops and triangles. The helpers share member buffers and rely on Cut
 * having set them up.
 */
#include "packages/slicing/MeshCutter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace slicing {

using engine::Vector3;

namespace {

// Used as indices into the two-element arrays; 1 - side gives the other piece.
constexpr int kNeg = 0, kPos = 1;

// The key is the exact bit pattern, so two positions share a node only when they are equal, not
// when they are merely close.
uint32_t Bits(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 are one place
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// A strict order by x, then y, then z. It depends on position alone, so seam copies with different
// vertex numbers are ordered alike.
bool PositionLess(const Vector3& a, const Vector3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// The last shift folds high bits into the low ones, because FindOrAdd keeps only the low bits as
// the slot number.
uint64_t Mix(uint64_t k0, uint32_t k1) {
    uint64_t h = k0 * 0x9E3779B97F4A7C15ull ^ (uint64_t(k1) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

}  // namespace

// Sizes stay powers of two, which the mask in FindOrAdd needs, with room for twice the expected
// entries: 40 expected gives 128 slots. A larger table from an earlier cut is kept.
void MeshCutter::FlatMap::Reset(size_t expected) {
    size_t want = 64;
    while (want < expected * 2) want *= 2;
    if (m_Slots.size() < want) {
        m_Slots.assign(want, Slot{});
        m_Stamp = 0;
    }
    // Raising the stamp makes every old slot count as free. When the counter wraps to 0, the stamp
    // of blank slots, the table is wiped so that slots from long ago cannot seem current.
    if (++m_Stamp == 0) {
        std::fill(m_Slots.begin(), m_Slots.end(), Slot{});
        m_Stamp = 1;
    }
    m_Count = 0;
}

// Doubles the table and inserts the live entries again, since their slots depend on the mask. The
// entries fill at most a quarter of the new table, so FindOrAdd does not call back into Grow here.
// Reset must have run before, as doubling an empty table leaves it empty.
void MeshCutter::FlatMap::Grow() {
    std::vector<Slot> old;
    old.swap(m_Slots);
    m_Slots.assign(old.size() * 2, Slot{});
    const uint32_t stamp = m_Stamp;
    m_Stamp = 1;
    m_Count = 0;
    for (const Slot& s : old)
        if (s.stamp == stamp) {
            bool added;
            FindOrAdd(s.key0, s.key1, s.value, added);
        }
}

int MeshCutter::FlatMap::FindOrAdd(uint64_t key0, uint32_t key1, int value, bool& added) {
    // At least half the slots stay free, so the probing below always meets a free one and ends.
    // With 64 slots, 32 entries fit and the next call grows the table.
    if ((m_Count + 1) * 2 > m_Slots.size()) Grow();
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Mix(key0, key1) & mask;; i = (i + 1) & mask) {
        Slot& s = m_Slots[i];
        // Entries are never removed one by one, so the first stale slot proves that the key is
        // absent.
        if (s.stamp != m_Stamp) {
            s = Slot{key0, key1, m_Stamp, value};
            ++m_Count;
            added = true;
            return value;
        }
        if (s.key0 == key0 && s.key1 == key1) {
            added = false;
            return s.value;
        }
    }
}

// Turns a corner into a vertex index of one piece. Edge vertices are stored as ~id, so id 0 is -1
// and id 1 is -2, which keeps them apart from input vertex 0.
uint32_t MeshCutter::OutIndex(int side, Corner c) {
    if (c < 0) return m_EdgeVertices[size_t(~c)].out[side];
    int& slot = m_Map[side][size_t(c)];
    if (slot < 0) {
        // A vertex in the plane, first used by this piece.
        const MeshGeometry& in = *m_Mesh;
        MeshGeometry& out = *m_Out[side];
        slot = int(out.positions.size());
        out.positions.push_back(in.positions[size_t(c)]);
        if (!in.normals.empty()) out.normals.push_back(in.normals[size_t(c)]);
        if (!in.uvs.empty()) out.uvs.push_back(in.uvs[size_t(c)]);
        if (!in.colors.empty()) out.colors.push_back(in.colors[size_t(c)]);
    }
    return uint32_t(slot);
}

// The next free number is offered as the value and is stored only if the position is new, so node
// numbers always match the indices of m_NodePos. Both pieces share these nodes.
int MeshCutter::NodeAt(const Vector3& p) {
    bool added;
    const int id =
        m_NodeMap.FindOrAdd(uint64_t(Bits(p.x)) << 32 | Bits(p.y), Bits(p.z), int(m_NodePos.size()), added);
    if (added) m_NodePos.push_back(p);
    return id;
}

int MeshCutter::NodeOf(Corner c) {
    if (c < 0) return m_EdgeVertices[size_t(~c)].node;
    return NodeAt(m_Mesh->positions[size_t(c)]);
}

// Returns the new vertex where the plane crosses edge a-b, making it on first use. The endpoints
// must lie strictly on opposite sides, or the division below could be by zero.
MeshCutter::Corner MeshCutter::EdgeCorner(uint32_t a, uint32_t b) {
    bool added;
    // Smaller index first, so the two triangles at an edge, which run along it in opposite
    // directions, find the same entry.
    const uint64_t key = uint64_t(std::min(a, b)) << 32 | std::max(a, b);
    const int id = m_EdgeMap.FindOrAdd(key, 0, int(m_EdgeVertices.size()), added);
    if (!added) return ~id;

    // Interpolate from the endpoint that comes first by position, so that copies of this
    // edge at a seam get the very same point.
    const MeshGeometry& in = *m_Mesh;
    if (PositionLess(in.positions[b], in.positions[a])) std::swap(a, b);
    const float da = m_Dist[a], db = m_Dist[b];
    // The share of the way from a to b where the distance is zero: da = 3 and db = -1 give 3 / 4 =
    // 0.75.
    const float t = da / (da - db);
    const Vector3 p = Vector3::LerpUnclamped(in.positions[a], in.positions[b], t);
    EdgeVertex ev{};
    // A crossed edge has a part in both pieces, so each output gets its own copy at once, with its
    // own index.
    for (int side = 0; side < 2; ++side) {
        MeshGeometry& out = *m_Out[side];
        ev.out[side] = uint32_t(out.positions.size());
        out.positions.push_back(p);
        if (!in.normals.empty()) {
            Vector3 n = Vector3::LerpUnclamped(in.normals[a], in.normals[b], t);
            const float len = n.magnitude();
            // Blended normals are shorter than unit length and can cancel out when they are
            // opposite; then the first endpoint's normal is used instead of dividing by almost
            // zero.
            out.normals.push_back(len > 1e-12f ? n / len : in.normals[a]);
        }
        if (!in.uvs.empty()) out.uvs.push_back(engine::Vector2::LerpUnclamped(in.uvs[a], in.uvs[b], t));
        if (!in.colors.empty())
            out.colors.push_back(engine::Color::LerpUnclamped(in.colors[a], in.colors[b], t));
    }
    ev.node = NodeAt(p);
    // Must follow the lookup with no other insertion between, since id was taken from the size of
    // this list.
    m_EdgeVertices.push_back(ev);
    return ~id;
}

// Corners are passed in the winding of the input triangle, and that order is kept, so the pieces
// face the same way as the mesh.
void MeshCutter::Emit(int side, size_t subMesh, Corner a, Corner b, Corner c) {
    auto& tris = m_Out[side]->subMeshes[subMesh];
    tris.push_back(OutIndex(side, a));
    tris.push_back(OutIndex(side, b));
    tris.push_back(OutIndex(side, c));
}

// Neither output may be the input mesh: both are cleared before the mesh's vertices are copied.
CutReport MeshCutter::Cut(const MeshGeometry& mesh, const engine::Plane& cutPlane, MeshGeometry& negative,
                          MeshGeometry& positive, const CutOptions& options) {
    CutReport report;
    engine::Plane plane = cutPlane;
    const float normalLength = plane.normal.magnitude();
    // Written as a negated comparison so that a NaN length, for which every comparison is false,
    // is rejected too.
    if (!(normalLength > 1e-20f) || !std::isfinite(normalLength)) {
        report.outcome = CutOutcome::Invalid;
        return report;
    }
    // Dividing both parts keeps the plane where it is and makes its distances true lengths, which
    // can be compared with the tolerance.
    plane.normal /= normalLength;
    plane.distance /= normalLength;
    const size_t vertexCount = mesh.positions.size();
    // Every index is checked before the first use, so the loops further down can index the vertex
    // arrays directly.
    for (const auto& sub : mesh.subMeshes)
        for (uint32_t i : sub)
            if (i >= vertexCount) {
                report.outcome = CutOutcome::Invalid;
                return report;
            }
    // An attribute is either absent or has one entry per vertex; the copying and interpolation
    // rely on that and test only for empty.
    const bool attributesFit = (mesh.normals.empty() || mesh.normals.size() == vertexCount) &&
                               (mesh.uvs.empty() || mesh.uvs.size() == vertexCount) &&
                               (mesh.colors.empty() || mesh.colors.size() == vertexCount);
    if (!attributesFit || !std::isfinite(plane.distance)) {
        report.outcome = CutOutcome::Invalid;
        return report;
    }

    // Classify every vertex; stop early when one side is empty.
    m_Dist.resize(vertexCount);
    m_Side.resize(vertexCount);
    Vector3 lo = vertexCount ? mesh.positions[0] : Vector3::zero, hi = lo;
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vector3& p = mesh.positions[i];
        const float d = plane.GetDistanceToPoint(p);
        // This also catches an infinite coordinate along an axis where the normal is 0, as 0 times
        // infinity is NaN.
        if (!std::isfinite(d)) {
            report.outcome = CutOutcome::Invalid;
            return report;
        }
        m_Dist[i] = d;
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    const Vector3 size = hi - lo;
    // A tolerance of 0 is taken as given. For a mesh of size 2 x 1 x 1 the default is 2e-5.
    const float eps = options.tolerance >= 0 ? options.tolerance : 1e-5f * std::max({size.x, size.y, size.z});
    // The second term keeps the joining distance above zero when the tolerance is 0: for size 2 it
    // is then 2e-6, and 2e-4 with the default tolerance.
    m_JoinDistance = std::max(eps * 10.0f, 1e-6f * std::max({size.x, size.y, size.z}));
    int counts[2] = {0, 0};
    for (size_t i = 0; i < vertexCount; ++i) {
        const float d = m_Dist[i];
        // A distance of exactly eps still counts as in the plane.
        const int8_t s = d > eps ? 1 : (d < -eps ? -1 : 0);
        m_Side[i] = s;
        if (s != 0) ++counts[s > 0 ? kPos : kNeg];
    }
    // The outcome is still Missed, its default, and the outputs have not been touched. An empty
    // mesh ends here too.
    if (counts[kNeg] == 0 || counts[kPos] == 0) return report;

    // From here on the cut happens (a mesh with vertices on both sides always has triangles
    // on both sides, unless those vertices are not used, which the check below catches).
    m_Mesh = &mesh;
    // Borrowed from the caller for this cut only.
    m_Out[kNeg] = &negative;
    m_Out[kPos] = &positive;
    m_Plane = plane;
    m_Options = options;
    const size_t inSubMeshes = mesh.subMeshes.size();
    m_CapSubMesh = options.capSubMesh >= 0 ? size_t(options.capSubMesh) : inSubMeshes;
    // With two sub-meshes, capSubMesh -1 puts the caps in number 2 and makes three; 0 adds them to
    // the first and keeps two; 5 makes six, with empty ones between.
    const size_t outSubMeshes = std::max(inSubMeshes, m_CapSubMesh + 1);
    for (MeshGeometry* out : m_Out) {
        // Clear keeps the number of sub-meshes and only empties them, so the resize is still
        // needed after it.
        out->Clear();
        out->subMeshes.resize(outSubMeshes);
        out->positions.reserve(vertexCount / 2 + 64);
    }
    // Vertices strictly on one side go to that piece up front, one pass per attribute; those in
    // the plane are added to a piece when one of its triangles uses them (OutIndex).
    for (int side = 0; side < 2; ++side) {
        auto& map = m_Map[side];
        map.resize(vertexCount);
        const int8_t here = side == kPos ? 1 : -1;
        int next = 0;
        // Sides {1, -1, 0, 1} give the positive map {0, -1, -1, 1} and the negative map {-1, 0,
        // -1, -1}.
        for (size_t i = 0; i < vertexCount; ++i) map[i] = m_Side[i] == here ? next++ : -1;
        MeshGeometry& out = *m_Out[side];
        out.positions.resize(size_t(next));
        out.normals.resize(mesh.normals.empty() ? 0 : size_t(next));
        out.uvs.resize(mesh.uvs.empty() ? 0 : size_t(next));
        out.colors.resize(mesh.colors.empty() ? 0 : size_t(next));
        for (size_t i = 0; i < vertexCount; ++i)
            if (map[i] >= 0) out.positions[size_t(map[i])] = mesh.positions[i];
        if (!mesh.normals.empty())
            for (size_t i = 0; i < vertexCount; ++i)
                if (map[i] >= 0) out.normals[size_t(map[i])] = mesh.normals[i];
        if (!mesh.uvs.empty())
            for (size_t i = 0; i < vertexCount; ++i)
                if (map[i] >= 0) out.uvs[size_t(map[i])] = mesh.uvs[i];
        if (!mesh.colors.empty())
            for (size_t i = 0; i < vertexCount; ++i)
                if (map[i] >= 0) out.colors[size_t(map[i])] = mesh.colors[i];
    }
    m_EdgeVertices.clear();
    m_NodePos.clear();
    m_Segments[0].clear();
    m_Segments[1].clear();
    // A plane tends to cross about as many triangles as the square root of their number: 10000
    // triangles give 416. It is only a starting size, as the maps grow.
    const size_t expected = size_t(std::sqrt(double(mesh.triangleCount()))) * 4 + 16;
    m_EdgeMap.Reset(expected);
    m_NodeMap.Reset(expected);

    for (size_t sm = 0; sm < inSubMeshes; ++sm) {
        const auto& tris = mesh.subMeshes[sm];
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const uint32_t v[3] = {tris[t], tris[t + 1], tris[t + 2]};
            // A triangle that repeats a vertex has no area and would only add useless outline.
            if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) continue;
            const int s[3] = {m_Side[v[0]], m_Side[v[1]], m_Side[v[2]]};
            const int pos = (s[0] > 0) + (s[1] > 0) + (s[2] > 0);
            const int neg = (s[0] < 0) + (s[1] < 0) + (s[2] < 0);
            if (pos == 0 && neg == 0) {
                // Lying in the plane: it closes the piece its front faces away from.
                const Vector3& a = mesh.positions[v[0]];
                const Vector3 fn = Vector3::Cross(mesh.positions[v[1]] - a, mesh.positions[v[2]] - a);
                const int side = Vector3::Dot(fn, plane.normal) > 0 ? kNeg : kPos;
                Emit(side, sm, Corner(v[0]), Corner(v[1]), Corner(v[2]));
                // All three sides count as outline; a side shared by two such triangles is
                // recorded once each way and cancels in NetSegments.
                for (int i = 0; i < 3; ++i) AddSegment(side, Corner(v[i]), Corner(v[(i + 1) % 3]));
                continue;
            }
            if (pos == 0 || neg == 0) {
                const int side = pos ? kPos : kNeg;
                Emit(side, sm, Corner(v[0]), Corner(v[1]), Corner(v[2]));
                // An edge lying in the plane bounds this piece without any new vertex. If the
                // triangle across it is in the same piece, that one records the reverse and the
                // two cancel.
                for (int i = 0; i < 3; ++i)
                    if (s[i] == 0 && s[(i + 1) % 3] == 0)
                        AddSegment(side, Corner(v[i]), Corner(v[(i + 1) % 3]));
                continue;
            }
            const int zeros = 3 - pos - neg;
            if (zeros == 1) {
                // (z, b, c) with b and c on opposite sides: one new vertex on b-c.
                int r = s[0] == 0 ? 0 : (s[1] == 0 ? 1 : 2);
                // Starting at r and going round keeps the winding.
                const Corner z = Corner(v[r]), b = Corner(v[(r + 1) % 3]), c = Corner(v[(r + 2) % 3]);
                const int sb = s[(r + 1) % 3] > 0 ? kPos : kNeg, sc = 1 - sb;
                const Corner m = EdgeCorner(uint32_t(b), uint32_t(c));
                Emit(sb, sm, z, b, m);
                Emit(sc, sm, z, m, c);
                // Each segment runs as in the triangle just emitted for its side, so the two
                // pieces get it in opposite directions. BuildCaps relies on this to tell outer
                // loops from holes.
                AddSegment(sb, m, z);
                AddSegment(sc, z, m);
                continue;
            }
            // (a, b, c) with a alone on its side: a triangle there and a quad on the other.
            const int r = (s[0] == s[1]) ? 2 : (s[0] == s[2] ? 1 : 0);
            // Signs (+, -, +) give r = 1, so a, b, c are corners 1, 2 and 0, in the same winding.
            const Corner a = Corner(v[r]), b = Corner(v[(r + 1) % 3]), c = Corner(v[(r + 2) % 3]);
            const int sa = s[r] > 0 ? kPos : kNeg, sb = 1 - sa;
            const Corner mab = EdgeCorner(uint32_t(a), uint32_t(b));
            const Corner mac = EdgeCorner(uint32_t(a), uint32_t(c));
            Emit(sa, sm, a, mab, mac);
            AddSegment(sa, mab, mac);
            const Vector3& pb = mesh.positions[size_t(b)];
            const Vector3& pc = mesh.positions[size_t(c)];
            // These refer into m_NodePos, so both EdgeCorner calls must come first: adding a node
            // can move the array.
            const Vector3& pmab = m_NodePos[size_t(m_EdgeVertices[size_t(~mab)].node)];
            const Vector3& pmac = m_NodePos[size_t(m_EdgeVertices[size_t(~mac)].node)];
            // The shorter diagonal of the quad makes the better-shaped pair.
            if ((pc - pmab).sqrMagnitude() <= (pmac - pb).sqrMagnitude()) {
                // The quad runs mab, b, c, mac. This pair splits it along mab-c, the other along
                // b-mac, and both keep its winding.
                Emit(sb, sm, mab, b, c);
                Emit(sb, sm, mab, c, mac);
            } else {
                Emit(sb, sm, mab, b, mac);
                Emit(sb, sm, b, c, mac);
            }
            AddSegment(sb, mac, mab);
        }
    }

    // The outlines are complete only after the last triangle. Without caps, openChains and
    // capsClean keep their defaults and say nothing about the outline.
    if (options.caps) {
        BuildCaps(kNeg, report);
        BuildCaps(kPos, report);
    }
    report.outcome = CutOutcome::Cut;
    return report;
}

// Reduces the segments to their surplus per pair of nodes. Both directions share one key and count
// +1 or -1, so (3,7), (7,3), (3,7) sums to 1 and leaves a single (3,7).
void MeshCutter::NetSegments(const std::vector<std::pair<int, int>>& segments) {
    // Edges the piece has twice, once each way (a fold, or faces lying in the plane that
    // meet), are inside the surface: only what is left over bounds the cap.
    m_SegmentKeys.clear();
    for (const auto& [a, b] : segments) {
        // Both ends can fall on one node, for example after JoinNearEnds has merged them; such a
        // segment has no length.
        if (a == b) continue;
        const uint64_t key = uint64_t(uint32_t(std::min(a, b))) << 32 | uint32_t(std::max(a, b));
        m_SegmentKeys.push_back({key, a < b ? 1 : -1});
    }
    std::sort(m_SegmentKeys.begin(), m_SegmentKeys.end());
    m_Net.clear();
    for (size_t i = 0; i < m_SegmentKeys.size();) {
        size_t j = i;
        int net = 0;
        for (; j < m_SegmentKeys.size() && m_SegmentKeys[j].first == m_SegmentKeys[i].first; ++j)
            net += m_SegmentKeys[j].second;
        const int lo = int(m_SegmentKeys[i].first >> 32), hi = int(m_SegmentKeys[i].first & 0xffffffffu);
        // A surplus above one is kept as that many equal segments, so leaving and arriving counts
        // stay balanced at the nodes.
        for (; net > 0; --net) m_Net.push_back({lo, hi});
        for (; net < 0; ++net) m_Net.push_back({hi, lo});
        i = j;
    }
}

// Seams whose copies are not bit for bit in the same place (a circle closed by sin and cos
// of 2 pi) leave chains that end a hair away from where another starts: those ends are
// joined, so that such content still gets its caps.
bool MeshCutter::JoinNearEnds(std::vector<std::pair<int, int>>& segments) {
    const size_t nodes = m_NodePos.size();
    // Segments leaving minus segments arriving. A closed loop gives 0 at every node; an open chain
    // 0, 1, 2, 3 gives +1 at node 0 and -1 at node 3.
    m_Degree.assign(nodes, 0);
    for (const auto& [a, b] : m_Net) {
        ++m_Degree[size_t(a)];
        --m_Degree[size_t(b)];
    }
    m_Remap.clear();
    for (size_t e = 0; e < nodes; ++e) {
        if (m_Degree[e] >= 0) continue;  // not where a chain ends
        int best = -1;
        // Compared with squared lengths, which saves the root.
        float bestDist = m_JoinDistance * m_JoinDistance;
        for (size_t s = 0; s < nodes; ++s) {
            if (m_Degree[s] <= 0) continue;
            const float d = (m_NodePos[s] - m_NodePos[e]).sqrMagnitude();
            if (d <= bestDist) {
                bestDist = d;
                best = int(s);
            }
        }
        if (best < 0) continue;
        if (m_Remap.empty()) {
            m_Remap.resize(nodes);
            for (size_t i = 0; i < nodes; ++i) m_Remap[i] = int(i);
        }
        // The start takes over the end's number: if node 0 lies near node 3, the chain 0, 1, 2, 3
        // becomes the loop 3, 1, 2, 3. The piece's own vertices do not move.
        m_Remap[size_t(best)] = int(e);
        ++m_Degree[e];
        --m_Degree[size_t(best)];
    }
    if (m_Remap.empty()) return false;
    for (auto& [a, b] : segments) {
        // One lookup is enough: a replaced node had a positive degree and its replacement a
        // negative one, and neither changes sign, so no replacement is itself replaced.
        a = m_Remap[size_t(a)];
        b = m_Remap[size_t(b)];
    }
    return true;
}

// Works in stages: net the outline, chain it into loops, flatten them to 2D, give each hole to an
// outer loop, then triangulate and append to the piece.
void MeshCutter::BuildCaps(int side, CutReport& report) {
    auto& segments = m_Segments[side];
    if (segments.empty()) return;

    NetSegments(segments);
    // Merged nodes can make segments cancel or vanish, so the surplus is computed again from the
    // renumbered list.
    if (JoinNearEnds(segments)) NetSegments(segments);

    // Chain them: follow each unused segment until the loop closes.
    const size_t nodes = m_NodePos.size();
    m_FirstOut.assign(nodes, -1);
    m_NextOut.assign(m_Net.size(), -1);
    m_Used.assign(m_Net.size(), 0);
    // Builds a linked list of the segments leaving each node. Going backwards and adding at the
    // front leaves each list in rising order.
    for (size_t i = m_Net.size(); i-- > 0;) {
        m_NextOut[i] = m_FirstOut[size_t(m_Net[i].first)];
        m_FirstOut[size_t(m_Net[i].first)] = int(i);
    }
    m_LoopNodes.clear();
    m_LoopStarts.clear();
    bool open = false;
    for (size_t s0 = 0; s0 < m_Net.size(); ++s0) {
        if (m_Used[s0]) continue;
        const size_t start = m_LoopNodes.size();
        const int first = m_Net[s0].first;
        m_Used[s0] = 1;
        m_LoopNodes.push_back(uint32_t(first));
        int cur = m_Net[s0].second;
        bool closed = true;
        // Every step uses up one segment, so the walk ends even where loops touch. Segments 0-1,
        // 1-2, 2-0 store nodes 0, 1, 2; the first node is not stored again.
        while (cur != first) {
            int seg = m_FirstOut[size_t(cur)];
            while (seg >= 0 && m_Used[size_t(seg)]) seg = m_NextOut[size_t(seg)];
            if (seg < 0) {
                closed = false;
                break;
            }
            m_Used[size_t(seg)] = 1;
            m_LoopNodes.push_back(uint32_t(cur));
            cur = m_Net[size_t(seg)].second;
        }
        if (!closed || m_LoopNodes.size() - start < 3) {
            open = open || !closed;
            // Drops the nodes of the failed chain; its segments stay marked as used, so they are
            // not tried again.
            m_LoopNodes.resize(start);
            continue;
        }
        // The cap runs against the piece's outline.
        std::reverse(m_LoopNodes.begin() + std::ptrdiff_t(start), m_LoopNodes.end());
        m_LoopStarts.push_back(uint32_t(start));
    }
    if (open) ++report.openChains;
    if (m_LoopStarts.empty()) return;
    // An end mark, so that loop i runs from entry i to entry i + 1: loops of 4 and 3 nodes give
    // {0, 4, 7}.
    m_LoopStarts.push_back(uint32_t(m_LoopNodes.size()));

    // Plane coordinates seen from outside the piece: the negative piece's cap faces along the
    // normal, the positive piece's against it (mirrored), so outer loops run
    // with a positive area either way.
    const Vector3 n = m_Plane.normal;
    const Vector3 u = Vector3::AnyPerpendicular(n).normalized();
    const Vector3 v = Vector3::Cross(n, u);
    const double mirror = side == kNeg ? 1.0 : -1.0;
    // Indexed by node number. Only nodes that are in a loop are filled in; other entries may be
    // left from an earlier cap.
    m_Points.resize(nodes);
    // Also the zero point of the cap's texture coordinates, which therefore depend on where the
    // first loop starts.
    const Vector3 origin = m_NodePos[m_LoopNodes[0]];
    // In doubles: the caps of small parts far from the origin are finer than float rounding.
    for (uint32_t node : m_LoopNodes) {
        const Vector3& q = m_NodePos[node];
        const double x = double(q.x) - origin.x, y = double(q.y) - origin.y, z = double(q.z) - origin.z;
        m_Points[node] = {x * u.x + y * u.y + z * u.z, mirror * (x * v.x + y * v.y + z * v.z)};
    }
    const size_t loops = m_LoopStarts.size() - 1;
    auto loop = [&](size_t i) {
        return std::span<const uint32_t>(m_LoopNodes.data() + m_LoopStarts[i],
                                         m_LoopStarts[i + 1] - m_LoopStarts[i]);
    };
    m_LoopArea.assign(loops, 0.0);
    for (size_t i = 0; i < loops; ++i) {
        const auto ring = loop(i);
        // Shoelace formula: a unit square run counter-clockwise sums to 2 and gives area 1; run
        // the other way it gives -1 and counts as a hole.
        double area = 0;
        for (size_t k = 0, j = ring.size() - 1; k < ring.size(); j = k++) {
            const Point2 &a = m_Points[ring[j]], &b = m_Points[ring[k]];
            area += a.x * b.y - b.x * a.y;
        }
        m_LoopArea[i] = area * 0.5;
    }
    // Counts the edges crossed by a ray towards +x; an odd number means inside. The uneven
    // comparison of the y values counts a corner at ray height correctly and skips level edges, so
    // the division is never by zero.
    auto inside = [&](const Point2& p, std::span<const uint32_t> ring) {
        bool in = false;
        for (size_t k = 0, j = ring.size() - 1; k < ring.size(); j = k++) {
            const Point2 &a = m_Points[ring[j]], &b = m_Points[ring[k]];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
        }
        return in;
    };

    // Each hole belongs to the smallest outer loop around it.
    std::vector<int> owner(loops, -1);
    for (size_t h = 0; h < loops; ++h) {
        if (m_LoopArea[h] >= 0) continue;
        const auto ring = loop(h);
        // The middle of an edge is inside exactly when the hole is (corners may touch).
        const Point2 &a = m_Points[ring[0]], &b = m_Points[ring[1]];
        const Point2 probe{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
        // Not a limit: it is read only once an owner is set. Between outer loops of area 100 and 9
        // around the hole, the one of 9 wins.
        double best = 0;
        for (size_t o = 0; o < loops; ++o)
            if (m_LoopArea[o] > 0 && (owner[h] < 0 || m_LoopArea[o] < best) && inside(probe, loop(o))) {
                owner[h] = int(o);
                best = m_LoopArea[o];
            }
        // A hole with no outer loop around it joins no cap, so its outline stays open.
        if (owner[h] < 0) report.capsClean = false;
    }

    MeshGeometry& out = *m_Out[side];
    const Vector3 capNormal = side == kNeg ? n : -n;
    const bool normals = !m_Mesh->normals.empty(), uvs = !m_Mesh->uvs.empty(),
               colors = !m_Mesh->colors.empty();
    // Caps get their own vertices instead of sharing the surface's, so they can have a flat normal
    // and a hard edge. Caps of the same piece that touch at a node share its vertex.
    m_CapVertex.assign(nodes, -1);
    auto& capTris = out.subMeshes[m_CapSubMesh];
    for (size_t o = 0; o < loops; ++o) {
        if (m_LoopArea[o] <= 0) continue;
        m_Rings.clear();
        // The outer loop goes in first, followed by its holes.
        m_Rings.push_back(loop(o));
        for (size_t h = 0; h < loops; ++h)
            if (owner[h] == int(o)) m_Rings.push_back(loop(h));
        m_CapTriangles.clear();
        // Triangles returned by a failed call are still added, and the cap is still counted; only
        // the flag records the failure.
        if (!m_Triangulator.Triangulate(m_Points, m_Rings, m_CapTriangles)) report.capsClean = false;
        for (uint32_t node : m_CapTriangles) {
            int& cv = m_CapVertex[node];
            if (cv < 0) {
                cv = int(out.positions.size());
                const Point2& p2 = m_Points[node];
                out.positions.push_back(m_NodePos[node]);
                if (normals) out.normals.push_back(capNormal);
                if (uvs) {
                    const float s = m_Options.capUVScale;
                    // The positive piece's points were mirrored above, so the texture is not
                    // reversed when its cap is seen from outside.
                    out.uvs.push_back({float(p2.x) * s, float(p2.y) * s});
                }
                if (colors) out.colors.push_back(m_Options.capColor);
            }
            capTris.push_back(uint32_t(cv));
        }
        ++report.caps[side];
    }
}

}  // namespace slicing
