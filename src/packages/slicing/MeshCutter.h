#pragma once
// Cuts a closed triangle mesh by a plane into the part below it and the part above it, and
// closes both with flat caps. Every edge the plane crosses gets one new vertex, shared by
// the triangles on both sides of that edge (vertices split for seams get new vertices at
// exactly the same place), so the pieces have no cracks; vertices within the tolerance of
// the plane stay where they are and count as on it, so no sliver triangles appear next to
// them. The cut's outline is chained into closed loops by position; loops that wind the
// other way are holes (a torus cut flat gives a ring), each outer loop with its holes is one
// cap, triangulated by ear clipping. Open chains (a mesh that is not closed) get no cap.
// One cutter keeps its scratch buffers between cuts; it is not shared between threads.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Plane.h"
#include "packages/slicing/MeshGeometry.h"
#include "packages/slicing/PolygonTriangulator.h"

namespace slicing {

struct CutOptions {
    // Sub-mesh the caps go to; negative: a new one after the mesh's own.
    int capSubMesh = -1;
    // Closes the pieces; without it they stay open where they were cut.
    bool caps = true;
    // Cap texture coordinates: coordinates in the plane times this.
    float capUVScale = 1.0f;
    // Vertex colour of the caps, for meshes with colours.
    engine::Color capColor = engine::Color::white;
    // Vertices this close to the plane count as on it; negative: 1e-5 of the mesh's size.
    float tolerance = -1.0f;
};

enum class CutOutcome {
    Cut,      // both pieces hold triangles
    Missed,   // the whole mesh is on one side (or on the plane)
    Invalid,  // indices past the vertices, or positions that are not finite numbers
};

struct CutReport {
    CutOutcome outcome = CutOutcome::Missed;
    // Caps built on the negative and the positive piece (one per outer loop).
    int caps[2] = {0, 0};
    // Pieces of outline that did not close into a loop (counted once per piece).
    int openChains = 0;
    // False when a cap outline crossed itself or was degenerate and part of it was left open.
    bool capsClean = true;

    bool cut() const { return outcome == CutOutcome::Cut; }
};

class MeshCutter {
public:
    // `negative` receives what lies on the side the plane's normal points away from,
    // `positive` the rest; they keep the mesh's sub-meshes, caps go to options.capSubMesh.
    // Both are left as they were unless the outcome is Cut.
    CutReport Cut(const MeshGeometry& mesh, const engine::Plane& plane, MeshGeometry& negative,
                  MeshGeometry& positive, const CutOptions& options = {});

private:
    // A corner of an output triangle: an input vertex (>= 0) or a new edge vertex (~id).
    using Corner = int;
    struct EdgeVertex {
        uint32_t out[2];
        int node;
    };
    struct Slot {
        uint64_t key0 = 0;
        uint32_t key1 = 0;
        uint32_t stamp = 0;
        int value = 0;
    };
    // Open addressing, cleared in O(1) by a new stamp.
    class FlatMap {
    public:
        void Reset(size_t expected);
        // The value stored under the key, or `value` after storing it.
        int FindOrAdd(uint64_t key0, uint32_t key1, int value, bool& added);

    private:
        void Grow();
        std::vector<Slot> m_Slots;
        size_t m_Count = 0;
        uint32_t m_Stamp = 0;
    };

    uint32_t OutIndex(int side, Corner c);
    Corner EdgeCorner(uint32_t a, uint32_t b);
    int NodeAt(const engine::Vector3& p);
    int NodeOf(Corner c);
    void Emit(int side, size_t subMesh, Corner a, Corner b, Corner c);
    void AddSegment(int side, Corner from, Corner to) {
        m_Segments[side].push_back({NodeOf(from), NodeOf(to)});
    }
    void BuildCaps(int side, CutReport& report);
    void NetSegments(const std::vector<std::pair<int, int>>& segments);
    bool JoinNearEnds(std::vector<std::pair<int, int>>& segments);

    const MeshGeometry* m_Mesh = nullptr;
    MeshGeometry* m_Out[2] = {nullptr, nullptr};
    engine::Plane m_Plane;
    CutOptions m_Options;
    size_t m_CapSubMesh = 0;
    std::vector<float> m_Dist;
    std::vector<int8_t> m_Side;
    std::vector<int> m_Map[2];
    std::vector<EdgeVertex> m_EdgeVertices;
    FlatMap m_EdgeMap, m_NodeMap;
    std::vector<engine::Vector3> m_NodePos;
    std::vector<std::pair<int, int>> m_Segments[2];
    // Cap building scratch.
    std::vector<std::pair<uint64_t, int>> m_SegmentKeys;
    std::vector<std::pair<int, int>> m_Net;
    std::vector<int> m_FirstOut, m_NextOut, m_Degree, m_Remap;
    float m_JoinDistance = 0;
    std::vector<char> m_Used;
    std::vector<uint32_t> m_LoopNodes;
    std::vector<uint32_t> m_LoopStarts;
    std::vector<double> m_LoopArea;
    std::vector<Point2> m_Points;
    std::vector<int> m_CapVertex;
    std::vector<uint32_t> m_CapTriangles;
    std::vector<std::span<const uint32_t>> m_Rings;
    PolygonTriangulator m_Triangulator;
};

}  // namespace slicing
