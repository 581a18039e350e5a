#include "packages/slicing/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace slicing {

namespace {

// Twice the signed area of (a, b, c): positive when counter-clockwise.
template <class A, class B, class C>
double Cross(const A& a, const B& b, const C& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

template <class A, class B>
bool SamePlace(const A& a, const B& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

int PolygonTriangulator::NewNode(const Node& copyOf) {
    m_Nodes.push_back(copyOf);
    return int(m_Nodes.size()) - 1;
}

int PolygonTriangulator::LinkRing(std::span<const Point2> points, std::span<const uint32_t> ring) {
    if (ring.size() < 3) return -1;
    const int first = int(m_Nodes.size());
    const int n = int(ring.size());
    for (int i = 0; i < n; ++i) {
        const Point2& p = points[ring[size_t(i)]];
        m_Nodes.push_back({ring[size_t(i)], p.x, p.y, first + (i + n - 1) % n, first + (i + 1) % n});
    }
    return first;
}

void PolygonTriangulator::Unlink(int n) {
    Node& node = m_Nodes[size_t(n)];
    m_Nodes[size_t(node.prev)].next = node.next;
    m_Nodes[size_t(node.next)].prev = node.prev;
}

// The bridge from a hole's rightmost vertex goes to the outer vertex that a ray to +x meets
// first, or to a reflex vertex in front of it that sees the hole at a smaller angle.
int PolygonTriangulator::FindBridge(int holeNode, int outer) const {
    const Node& m = m_Nodes[size_t(holeNode)];
    double bestX = std::numeric_limits<double>::infinity();
    int candidate = -1;
    int p = outer;
    do {
        const Node& a = m_Nodes[size_t(p)];
        const Node& b = m_Nodes[size_t(a.next)];
        if (a.y == b.y) {
            if (a.y == m.y) {
                for (const Node* e : {&a, &b})
                    if (e->x >= m.x && e->x < bestX) {
                        bestX = e->x;
                        candidate = int(e - m_Nodes.data());
                    }
            }
        } else if ((a.y <= m.y && m.y <= b.y) || (b.y <= m.y && m.y <= a.y)) {
            const double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x >= m.x && x < bestX) {
                bestX = x;
                candidate = a.x > b.x ? p : a.next;
            }
        }
        p = a.next;
    } while (p != outer);
    if (candidate < 0) return -1;
    const Node& c = m_Nodes[size_t(candidate)];
    if (c.x == bestX && c.y == m.y) return candidate;

    // Vertices inside the triangle (m, hit point, candidate) would block the bridge; the one
    // at the smallest angle from the ray is visible.
    const Point2 hit{bestX, m.y};
    const Point2 cp{c.x, c.y};
    const Point2 tri[3] = {{m.x, m.y}, c.y < m.y ? cp : hit, c.y < m.y ? hit : cp};
    int best = candidate;
    double bestTan = std::numeric_limits<double>::infinity();
    p = outer;
    do {
        const Node& v = m_Nodes[size_t(p)];
        if (v.x > m.x && v.x <= c.x && Cross(tri[0], tri[1], v) >= 0 && Cross(tri[1], tri[2], v) >= 0 &&
            Cross(tri[2], tri[0], v) >= 0) {
            const double tan = std::abs(v.y - m.y) / (v.x - m.x);
            const Node& vp = m_Nodes[size_t(v.prev)];
            const Node& vn = m_Nodes[size_t(v.next)];
            // The bridge must leave v into the polygon's inside.
            const bool inside = Cross(vp, v, vn) >= 0 ? Cross(v, vn, m) >= 0 && Cross(vp, v, m) >= 0
                                                      : Cross(v, vn, m) >= 0 || Cross(vp, v, m) >= 0;
            const Node& bn = m_Nodes[size_t(best)];
            if (inside && (tan < bestTan || (tan == bestTan && v.x < bn.x))) {
                best = p;
                bestTan = tan;
            }
        }
        p = v.next;
    } while (p != outer);
    return best;
}

bool PolygonTriangulator::BridgeHole(int hole, int outer) {
    const int p = FindBridge(hole, outer);
    if (p < 0) return false;
    // p -> hole ... around the hole ... -> hole copy -> p copy -> p's old next.
    const int m2 = NewNode(m_Nodes[size_t(hole)]);
    const int p2 = NewNode(m_Nodes[size_t(p)]);
    const int pNext = m_Nodes[size_t(p)].next;
    const int mPrev = m_Nodes[size_t(hole)].prev;
    m_Nodes[size_t(p)].next = hole;
    m_Nodes[size_t(hole)].prev = p;
    m_Nodes[size_t(mPrev)].next = m2;
    m_Nodes[size_t(m2)].prev = mPrev;
    m_Nodes[size_t(m2)].next = p2;
    m_Nodes[size_t(p2)].prev = m2;
    m_Nodes[size_t(p2)].next = pNext;
    m_Nodes[size_t(pNext)].prev = p2;
    return true;
}

bool PolygonTriangulator::IsEar(int ear) const {
    const Node& b = m_Nodes[size_t(ear)];
    const Node& a = m_Nodes[size_t(b.prev)];
    const Node& c = m_Nodes[size_t(b.next)];
    auto length = [](const Node& p, const Node& q) {
        return std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
    };
    const double ab = length(a, b), bc = length(b, c), ca = length(c, a);
    // A tip within the tolerance of the line between its neighbours is a point on an edge.
    const double tol = m_Tolerance;
    if (Cross(a, b, c) <= tol * ca) return false;
    // Anything on or near the ear (a vertex on its diagonal included) keeps it.
    const double minX = std::min({a.x, b.x, c.x}) - tol, maxX = std::max({a.x, b.x, c.x}) + tol;
    const double minY = std::min({a.y, b.y, c.y}) - tol, maxY = std::max({a.y, b.y, c.y}) + tol;
    for (int p = c.next; p != b.prev; p = m_Nodes[size_t(p)].next) {
        const Node& v = m_Nodes[size_t(p)];
        if (v.x < minX || v.x > maxX || v.y < minY || v.y > maxY) continue;
        if (SamePlace(v, a) || SamePlace(v, b) || SamePlace(v, c)) continue;
        if (Cross(a, b, v) >= -tol * ab && Cross(b, c, v) >= -tol * bc && Cross(c, a, v) >= -tol * ca)
            return false;
    }
    return true;
}

bool PolygonTriangulator::ClipEars(int start, std::vector<uint32_t>& out) {
    int ear = start, stop = start;
    bool relaxed = false;
    while (m_Nodes[size_t(ear)].prev != m_Nodes[size_t(ear)].next) {
        const Node& e = m_Nodes[size_t(ear)];
        const int prev = e.prev, next = e.next;
        const bool clip = relaxed ? Cross(m_Nodes[size_t(prev)], e, m_Nodes[size_t(next)]) > 0 : IsEar(ear);
        if (clip) {
            out.push_back(m_Nodes[size_t(prev)].index);
            out.push_back(e.index);
            out.push_back(m_Nodes[size_t(next)].index);
            Unlink(ear);
            // Skipping the next vertex spreads the ears around instead of building a fan.
            ear = stop = m_Nodes[size_t(next)].next;
            relaxed = false;
            continue;
        }
        ear = next;
        if (ear == stop) {
            // A whole round without an ear: the rest crosses itself or is flat. Take any
            // convex corner once; give up when none is left.
            if (relaxed) return false;
            relaxed = true;
        }
    }
    return true;
}

bool PolygonTriangulator::Triangulate(std::span<const Point2> points,
                                      std::span<const std::span<const uint32_t>> rings,
                                      std::vector<uint32_t>& out) {
    m_Nodes.clear();
    m_HoleStarts.clear();
    if (rings.empty()) return true;
    const int outer = LinkRing(points, rings[0]);
    if (outer < 0) return false;
    // Distances below this are rounding: float positions carry about seven digits.
    double lo[2] = {m_Nodes[0].x, m_Nodes[0].y}, hi[2] = {lo[0], lo[1]};
    for (const Node& n : m_Nodes) {
        lo[0] = std::min(lo[0], n.x), lo[1] = std::min(lo[1], n.y);
        hi[0] = std::max(hi[0], n.x), hi[1] = std::max(hi[1], n.y);
    }
    m_Tolerance = 2e-6 * std::max(hi[0] - lo[0], hi[1] - lo[1]);
    bool clean = true;
    for (size_t r = 1; r < rings.size(); ++r) {
        const int first = LinkRing(points, rings[r]);
        if (first < 0) {
            clean = false;
            continue;
        }
        int right = first;
        for (int p = m_Nodes[size_t(first)].next; p != first; p = m_Nodes[size_t(p)].next) {
            const Node& n = m_Nodes[size_t(p)];
            const Node& best = m_Nodes[size_t(right)];
            if (n.x > best.x || (n.x == best.x && n.y < best.y)) right = p;
        }
        m_HoleStarts.push_back(right);
    }
    // Holes further right first, so that no later bridge has to cross an earlier one.
    std::sort(m_HoleStarts.begin(), m_HoleStarts.end(),
              [this](int a, int b) { return m_Nodes[size_t(a)].x > m_Nodes[size_t(b)].x; });
    for (int h : m_HoleStarts)
        if (!BridgeHole(h, outer)) clean = false;
    return ClipEars(outer, out) && clean;
}

}  // namespace slicing
