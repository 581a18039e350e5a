// Ear clipping with holes: the triangles cover the polygon exactly (their areas add up and
// every outline edge is used once), none is flat, and points on edges stay corners.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "packages/slicing/PolygonTriangulator.h"

namespace slicing {
namespace {

// Each ring lists indices into points: the outline runs counterclockwise and holes run clockwise,
// so their signed areas can simply be added. The clean flag is the result expected from
// Triangulate.
struct PolygonCase {
    const char* name;
    std::vector<Point2> points;
    std::vector<std::vector<uint32_t>> rings;
    bool clean = true;
};

// Shoelace formula: positive for a counterclockwise ring, negative for a clockwise one. The index
// j trails i and starts at the last point, so the closing edge is counted too; an empty ring gives
// 0.
double Area(const std::vector<Point2>& pts, const std::vector<uint32_t>& ring) {
    double a = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        a += pts[ring[j]].x * pts[ring[i]].y - pts[ring[i]].x * pts[ring[j]].y;
    return a / 2;
}

// Half-open: Range(0, 3) gives 0, 1, 2.
std::vector<uint32_t> Range(uint32_t from, uint32_t to) {
    std::vector<uint32_t> r;
    for (uint32_t i = from; i < to; ++i) r.push_back(i);
    return r;
}

std::vector<PolygonCase> Cases() {
    std::vector<PolygonCase> cases;
    cases.push_back({"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1, 2, 3}}});
    cases.push_back({"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {Range(0, 6)}});
    // Points such as (0.5, 0) lie on a straight side, so an ear cut from three neighbours there
    // would have no area. The triangulator has to pick other corners and still use every point.
    cases.push_back({"points on the edges",
                     {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.25}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}},
                     {Range(0, 9)}});
    // The outline adds 16 and the clockwise hole takes away 4, so the triangles must cover 12.
    cases.push_back({"square with a hole",
                     {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {1, 3}, {3, 3}, {3, 1}},
                     {{0, 1, 2, 3}, {4, 5, 6, 7}}});
    cases.push_back(
        {"two holes side by side",
         {{0, 0}, {6, 0}, {6, 3}, {0, 3}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {4, 1}, {4, 2}, {5, 2}, {5, 1}},
         {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}}});
    // The hole spans y = 2 to 3, exactly like the notch in the right side, so its corners are
    // level with the notch's reflex corners. The area is 25 - 1 - 1 = 23.
    cases.push_back(
        {"hole sharing the bridge row with a notch",
         {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 3}, {5, 3}, {5, 5}, {0, 5}, {1, 2}, {1, 3}, {2, 3}, {2, 2}},
         {Range(0, 8), {8, 9, 10, 11}}});
    // A comb: slots cut up from the bottom edge, many reflex corners.
    PolygonCase comb{"comb", {}, {{}}};
    comb.points.push_back({0, 0});
    // Each pass adds one slot 1 wide and 3 deep: t = 0 goes up at x = 1 and down at x = 2. Six
    // slots leave 13 * 4 - 6 * 3 = 34.
    for (int t = 0; t < 6; ++t) {
        comb.points.push_back({double(2 * t + 1), 0});
        comb.points.push_back({double(2 * t + 1), 3});
        comb.points.push_back({double(2 * t + 2), 3});
        comb.points.push_back({double(2 * t + 2), 0});
    }
    comb.points.push_back({13, 0});
    comb.points.push_back({13, 4});
    comb.points.push_back({0, 4});
    comb.rings[0] = Range(0, uint32_t(comb.points.size()));
    cases.push_back(comb);
    // A circle with a circular hole, as a torus's cap.
    PolygonCase ring{"annulus", {}, {{}, {}}};
    for (int i = 0; i < 40; ++i) {
        const double a = 2 * 3.14159265358979 * i / 40;
        ring.points.push_back({std::cos(a) * 2, std::sin(a) * 2});
    }
    for (int i = 0; i < 40; ++i) {
        // The negative angle makes the inner circle clockwise, as a hole must be.
        const double a = -2 * 3.14159265358979 * i / 40;
        ring.points.push_back({std::cos(a), std::sin(a)});
    }
    ring.rings[0] = Range(0, 40);
    ring.rings[1] = Range(40, 80);
    cases.push_back(ring);
    return cases;
}

TEST(PolygonTriangulator, CoversEachPolygonExactly) {
    PolygonTriangulator tri;
    for (PolygonCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        double area = 0;
        for (const auto& r : c.rings) area += Area(c.points, r);
        // The area also scales the tolerance below, so a wrongly wound case stops here.
        ASSERT_GT(area, 0);
        std::vector<std::span<const uint32_t>> rings(c.rings.begin(), c.rings.end());
        std::vector<uint32_t> out;
        EXPECT_EQ(tri.Triangulate(c.points, rings, out), c.clean);
        ASSERT_EQ(out.size() % 3, 0u);
        double sum = 0;
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        for (size_t t = 0; t < out.size(); t += 3) {
            // A positive area means the triangle is counterclockwise like the outline, and the
            // small threshold rejects flat ones.
            const double a = Area(c.points, {out[t], out[t + 1], out[t + 2]});
            EXPECT_GT(a, 1e-9) << "triangle " << t / 3;
            sum += a;
            // Edges are counted by direction. Two triangles sharing a diagonal use it in opposite
            // directions, so each gets its own key.
            for (int k = 0; k < 3; ++k) ++edges[{out[t + size_t(k)], out[t + size_t(k + 1) % 3]}];
        }
        EXPECT_NEAR(sum, area, 1e-9 * area);
        // Each outline edge is a triangle edge in the outline's direction, once: no point of
        // the outline was skipped.
        for (const auto& r : c.rings)
            for (size_t i = 0; i < r.size(); ++i)
                EXPECT_EQ((edges[{r[i], r[(i + 1) % r.size()]}]), 1) << r[i] << "-" << r[(i + 1) % r.size()];
    }
}

// All three points lie on the x axis, so no ear has any area: the call must report failure and
// leave no triangles behind.
TEST(PolygonTriangulator, GivesUpOnFlatOutlines) {
    PolygonTriangulator tri;
    const std::vector<Point2> pts = {{0, 0}, {1, 0}, {2, 0}};
    const std::vector<uint32_t> ring = {0, 1, 2};
    const std::span<const uint32_t> rings[] = {ring};
    std::vector<uint32_t> out;
    EXPECT_FALSE(tri.Triangulate(pts, rings, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace slicing
