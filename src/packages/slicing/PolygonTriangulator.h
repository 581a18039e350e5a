#pragma once
// Triangulates a polygon with holes in the plane: every hole is bridged into the outer ring
// by a cut to a vertex it can see, then ears are clipped off. Points that lie on an edge
// (a cap's outline passes through every vertex of the surface it closes) stay corners, so
// the triangles meet the surface without T-junctions; they never become the tip of an ear
// of zero area.
#include <cstdint>
#include <span>
#include <vector>

namespace slicing {

struct Point2 {
    double x = 0, y = 0;
};

class PolygonTriangulator {
public:
    // `rings` are index lists into `points`: the outer ring first with a positive area (x to
    // the right, y up: counter-clockwise), then its holes the other way round. Appends
    // triangles of positive area (indices into `points`) to `out`.
    // Answers false when part of the polygon was degenerate or self-crossing and was left out.
    bool Triangulate(std::span<const Point2> points, std::span<const std::span<const uint32_t>> rings,
                     std::vector<uint32_t>& out);

private:
    struct Node {
        uint32_t index;
        double x, y;
        int prev, next;
    };
    int LinkRing(std::span<const Point2> points, std::span<const uint32_t> ring);
    int NewNode(const Node& copyOf);
    void Unlink(int n);
    bool BridgeHole(int hole, int outer);
    int FindBridge(int holeNode, int outer) const;
    bool IsEar(int ear) const;
    bool ClipEars(int start, std::vector<uint32_t>& out);

    std::vector<Node> m_Nodes;
    std::vector<int> m_HoleStarts;
    double m_Tolerance = 0;
};

}  // namespace slicing
