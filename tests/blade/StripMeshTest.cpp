/*
 * Checks the geometry functions behind the blades on plain point lists, with no scene. A closed
 * strip sweeps a four-cornered section along the stroke, a flat strip lays a textured ribbon on
 * it, and the knife boxes cover it coarsely with three boxes. Both strips take their width
 * direction from the stroke's x and y, so that direction is tested by itself too, above all for
 * nearly level strokes. Expected values come from index counts, symmetry or small hand-made
 * strokes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "blade/StripMesh.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace strip = game::strip;

namespace {

// Points on a half ellipse from (2, 1) over the top to about (-2, 1.06), at z = 4. It needs n of
// at least 2, since the angle step divides by n - 1.
std::vector<Vector3> Arc(int n) {
    std::vector<Vector3> p;
    for (int i = 0; i < n; ++i) {
        const float a = 3.1f * float(i) / float(n - 1);
        p.push_back({std::cos(a) * 2.0f, std::sin(a) * 1.5f + 1.0f, 4.0f});
    }
    return p;
}

// Every index names a vertex, and no triangle repeats a vertex.
void ExpectWellFormed(const std::vector<Vector3>& v, const std::vector<int>& t) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next case.
    ASSERT_EQ(t.size() % 3, 0u);
    for (size_t i = 0; i < t.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(t[i + k], 0);
            ASSERT_LT(t[i + k], int(v.size()));
        }
        EXPECT_TRUE(t[i] != t[i + 1] && t[i + 1] != t[i + 2] && t[i] != t[i + 2]) << "triangle " << i / 3;
    }
}

struct CountCase {
    int points;
    size_t vertices;
    size_t indices;
};

TEST(ClosedStrip, HasFourVerticesAPointAndACapPlusSixQuadsPerFurtherPoint) {
    // A quad is 6 indices, so a segment's six quads take 36 and the cap 6: 2 points give 6 + 36 =
    // 42, and 3 points 6 + 72 = 78.
    const CountCase cases[] = {{2, 8, 42}, {3, 12, 78}, {30, 120, 6 + 36 * 29}};
    for (const CountCase& c : cases) {
        std::vector<Vector3> v;
        std::vector<int> t;
        strip::BuildClosedStrip(Arc(c.points), Vector3{}, Vector3{0, 0, 0.2f}, 0.002f, strip::VerDir::Knife,
                                v, t);
        EXPECT_EQ(v.size(), c.vertices) << c.points << " points";
        EXPECT_EQ(t.size(), c.indices) << c.points << " points";
        ExpectWellFormed(v, t);
    }
}

TEST(ClosedStrip, BoxesSitAroundEachPointRelativeToTheOrigin) {
    const std::vector<Vector3> points = Arc(5);
    const Vector3 origin{1, 2, 3};
    const Vector3 z{0, 0, 0.2f};
    std::vector<Vector3> v;
    std::vector<int> t;
    strip::BuildClosedStrip(points, origin, z, 0.002f, strip::VerDir::Knife, v, t);
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3 p = points[i] - origin;
        const Vector3* s = &v[4 * i];
        // p + g - z, p + g + z, p - g + z, p - g - z
        EXPECT_NEAR((s[1] - s[0] - 2.0f * z).magnitude(), 0, 1e-5f);
        // The +g and -g corners cancel, as do the +z and -z ones, so the mean of the four is the
        // point itself.
        EXPECT_NEAR(((s[0] + s[1] + s[2] + s[3]) / 4.0f - p).magnitude(), 0, 1e-5f);
        // These two corners differ by 2g, so the width passed in is a half width: 0.002 gives
        // 0.004 across. The depth vector is likewise half the depth.
        EXPECT_NEAR((s[0] - s[3]).magnitude(), 0.004f, 1e-5f) << "point " << i;
        EXPECT_NEAR(s[0].z - s[3].z, 0, 1e-6f) << "the width stays in the x-y plane";
    }
}

// The width direction of section i: the +g corners minus the point.
Vector3 SectionAcross(const std::vector<Vector3>& v, const std::vector<Vector3>& points, size_t i) {
    // Corners 0 and 1 are p + g - z and p + g + z, so their mean is p + g. This holds only for
    // strips built with a zero origin, because the points are subtracted unshifted.
    return ((v[4 * i] + v[4 * i + 1]) / 2.0f - points[i]).normalized();
}

struct FlipCase {
    const char* name;
    std::vector<Vector3> points;
    std::vector<bool> flipped;  // per section, against the plain width direction of its stroke direction
};

TEST(ClosedStrip, TurnsTheWidthOverWhereTheStrokeRisesWhileMovingAcross) {
    // In up then down, section 2 spans (1, 1) to (3, 1.2), which still rises, so it is turned;
    // section 3 spans (2, 1.5) to (4, 0), which falls, so it is not. Section 0 stays plain even
    // where the stroke rises, and a vertical stroke is not turned at all.
    const FlipCase cases[] = {
        {"straight up", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}}, {false, false, false, false}},
        {"straight down", {{0, 3, 0}, {0, 2, 0}, {0, 1, 0}}, {false, false, false}},
        {"rising to the right", {{0, 0, 0}, {1, 1, 0}, {2, 2.5f, 0}, {3, 3, 0}}, {false, true, true, true}},
        {"falling to the right", {{0, 3, 0}, {1, 2, 0}, {2, 0.5f, 0}}, {false, false, false}},
        {"up then down",
         {{0, 0, 0}, {1, 1, 0}, {2, 1.5f, 0}, {3, 1.2f, 0}, {4, 0, 0}},
         {false, true, true, false, false}},
        {"level in the middle", {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}, {false, true, false, false}},
    };
    for (const FlipCase& c : cases) {
        std::vector<Vector3> v;
        std::vector<int> t;
        strip::BuildClosedStrip(c.points, Vector3{}, Vector3{0, 0, 0.2f}, 0.002f, strip::VerDir::Knife, v, t);
        for (size_t i = 0; i < c.points.size(); ++i) {
            Vector3 d;
            // The stroke direction at a section runs between its two neighbours; the ends have
            // only one neighbour and use their single segment.
            if (i == 0)
                d = c.points[1] - c.points[0];
            else if (i + 1 < c.points.size())
                d = c.points[i + 1] - c.points[i - 1];
            else
                d = c.points[i] - c.points[i - 1];
            // Both vectors are unit length and on the same line, so the product is 1 for the plain
            // direction and -1 for a turned one.
            const float along = Vector3::Dot(SectionAcross(v, c.points, i), strip::KnifeVerDir(d));
            EXPECT_NEAR(std::fabs(along), 1, 1e-4f) << c.name << " section " << i;
            EXPECT_EQ(along < 0, bool(c.flipped[i])) << c.name << " section " << i;
        }
    }
}

TEST(ClosedStrip, FewerThanTwoPointsGiveNothingAndClearOldBuffers) {
    // The buffers start filled, so a return that left them alone would show up as old triangles.
    std::vector<Vector3> v{{1, 1, 1}};
    std::vector<int> t{0, 0, 0};
    strip::BuildClosedStrip(std::vector<Vector3>{{0, 0, 0}}, Vector3{}, Vector3{0, 0, 1}, 0.1f,
                            strip::VerDir::Line, v, t);
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(t.empty());
}

TEST(WidthDirection, IsAUnitVectorAcrossTheStrokeEvenForAlmostFlatStrokes) {
    // The pair 1 and 1e-30 guards the scaling to unit length: their ratio is 1e30, and its square
    // does not fit in a float. The last direction has a large z, which must not count.
    const Vector3 dirs[] = {{1, 1, 0}, {1, -1, 0}, {-2, 0.5f, 0},  {1, 1e-30f, 0},
                            {3, 0, 0}, {0, 2, 0},  {0.3f, 0.4f, 5}};
    for (Vector3 d : dirs) {
        for (strip::VerDir kind : {strip::VerDir::Knife, strip::VerDir::Line}) {
            const Vector3 g = kind == strip::VerDir::Knife ? strip::KnifeVerDir(d) : strip::LineVerDir(d);
            EXPECT_NEAR(g.magnitude(), 1, 1e-5f);
            EXPECT_EQ(g.z, 0);
            // Below this slope the result may be the fixed upward vector, which is only nearly at
            // right angles to the stroke, so the check is left to clearly sloped strokes.
            if (std::fabs(d.y) > 1e-3f) {
                EXPECT_NEAR(d.x * g.x + d.y * g.y, 0, 1e-4f);
            }
        }
    }
    EXPECT_EQ(strip::LineVerDir({3, 0, 0}), (Vector3{0, 1, 0}));
    // The blade's collider calls a stroke flat below its tolerance; the line renderer only at 0.
    EXPECT_EQ(strip::KnifeVerDir({1, 1e-7f, 0}), (Vector3{0, 1, 0}));
    // For a unit vector across this stroke, x near +1e-7 goes with y near -1, the opposite side
    // from the (0, 1, 0) returned for an exactly level stroke.
    EXPECT_NEAR(strip::LineVerDir({1, 1e-7f, 0}).x, 1e-7f, 1e-9f);
}

TEST(FlatStrip, HasTwoVerticesAPointAndUsRunningFromZeroToOneAlongTheLength) {
    for (int n : {2, 3, 30}) {
        std::vector<Vector3> v;
        std::vector<int> t;
        std::vector<Vector2> uv;
        // Uneven spacing: u follows the length, not the point index.
        std::vector<Vector3> points;
        float x = 0;
        for (int i = 0; i < n; ++i) {
            points.push_back({x, 0, 0});
            // The steps go 1, 2, 3 and repeat. Three points lie at 0, 1 and 3, so the middle u
            // must be 1/3, where counting by index would give 1/2.
            x += float(1 + i % 3);
        }
        strip::BuildFlatStrip(points, Vector3{}, 0.3f, engine::AnimationCurve{}, v, t, uv);
        ASSERT_EQ(v.size(), size_t(2 * n));
        // One quad, that is two triangles, joins each pair of neighbouring points.
        ASSERT_EQ(t.size(), size_t(6 * (n - 1)));
        ASSERT_EQ(uv.size(), v.size());
        ExpectWellFormed(v, t);
        EXPECT_EQ(uv.front().x, 0);
        EXPECT_NEAR(uv.back().x, 1, 1e-6f);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(uv[size_t(2 * i)].x, points[size_t(i)].x / points.back().x, 1e-5f);
            // The two vertices of a point are its opposite edges, stored side by side at 2i and 2i
            // + 1, and they share one u.
            EXPECT_EQ(uv[size_t(2 * i)].x, uv[size_t(2 * i + 1)].x);
        }
    }
}

TEST(FlatStrip, WidthFollowsTheCurveSoBothEndsTaper) {
    engine::AnimationCurve taper;
    taper.AddKey(0, 0);
    taper.AddKey(0.5f, 1);
    taper.AddKey(1, 0);
    std::vector<Vector3> points;
    // Eleven even points put point i at i / 10 of the length, so point 5 falls on the curve's peak
    // at 0.5.
    for (int i = 0; i < 11; ++i) points.push_back({float(i), 0, 2});
    std::vector<Vector3> v;
    std::vector<int> t;
    std::vector<Vector2> uv;
    const Vector3 origin{0, 0, 2};
    strip::BuildFlatStrip(points, origin, 0.3f, taper, v, t, uv);
    // Half the distance between the edges. At the peak it equals the 0.3 passed in, so that
    // argument is a half width and the ribbon is 0.6 wide there.
    auto halfWidth = [&](int i) { return (v[size_t(2 * i)] - v[size_t(2 * i + 1)]).magnitude() / 2; };
    EXPECT_NEAR(halfWidth(0), 0, 1e-6f);
    EXPECT_NEAR(halfWidth(10), 0, 1e-6f);
    EXPECT_NEAR(halfWidth(5), 0.3f, 1e-5f);
    EXPECT_LT(halfWidth(2), halfWidth(4));
    // Vertex 10 is the first edge of point 5; its world z of 2 less the origin's 2 leaves 0.
    EXPECT_NEAR(v[10].z, 0, 1e-6f) << "vertices are relative to the origin";
}

TEST(KnifeBoxes, LieAlongTheStrokeBetweenItsFourSamples) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        Vector3 samples[4];
    };
    // The samples are points 0, 0, 1, 1 of two, 0, 1, 2, 2 of three and 0, 2, 4, 6 of seven. The
    // first and last are the stroke's ends, and a short stroke repeats points to reach four.
    const Case cases[] = {
        {"two points", {{0, 0, 1}, {2, 2, 1}}, {{0, 0, 1}, {0, 0, 1}, {2, 2, 1}, {2, 2, 1}}},
        {"three points", {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {1, 3, 0}}},
        {"seven points",
         {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 0, 0}, {5, -2, 0}, {6, -2, 0}},
         {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, -2, 0}}},
    };
    for (const Case& c : cases) {
        std::array<strip::KnifeBox, 3> boxes;
        ASSERT_TRUE(strip::LayoutKnifeBoxes(c.points, 0.05f, 0.4f, boxes)) << c.name;
        for (int i = 0; i < 3; ++i) {
            const Vector3 a = c.samples[i], b = c.samples[i + 1];
            const strip::KnifeBox& k = boxes[size_t(i)];
            EXPECT_NEAR((k.position - (a + b) / 2.0f).magnitude(), 0, 1e-5f) << c.name << " knife " << i;
            EXPECT_NEAR(k.localScale.x, 0.05f, 1e-6f);
            // In the seven point case knife 0 runs from (0, 0) to (2, 1), so it is centred on (1,
            // 0.5) and about 2.236 long. A repeated sample gives a box of length 0.
            EXPECT_NEAR(k.localScale.y, (a - b).magnitude(), 1e-5f);
            EXPECT_NEAR(k.localScale.z, 0.4f, 1e-6f);
            // Turned about z only, its length (local up) along the segment.
            EXPECT_NEAR((k.rotation * Vector3{0, 0, 1} - Vector3{0, 0, 1}).magnitude(), 0, 1e-5f);
            // A box between two equal samples has no direction to compare with. For the others
            // either sense along the segment is accepted here.
            if ((a - b).magnitude() > 0) {
                const Vector3 up = k.rotation * Vector3{0, 1, 0};
                EXPECT_NEAR(std::fabs(Vector3::Dot(up, (a - b).normalized())), 1, 1e-5f)
                    << c.name << " knife " << i;
            }
        }
    }
    std::array<strip::KnifeBox, 3> untouched{};
    // One point has no segment to lay a box on, so the layout reports false, and a caller must
    // check that before using the boxes.
    EXPECT_FALSE(strip::LayoutKnifeBoxes(std::vector<Vector3>{{1, 1, 1}}, 0.05f, 0.4f, untouched));
}

TEST(KnifeBoxes, RotationIsTheSegmentAnglePlusAQuarterTurn) {
    const std::vector<Vector3> points{{3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    std::array<strip::KnifeBox, 3> boxes;
    ASSERT_TRUE(strip::LayoutKnifeBoxes(points, 0.05f, 0.4f, boxes));
    // v = S_i - S_i+1 points along +x: 0 degrees plus 90.
    EXPECT_LT(Quaternion::Angle(boxes[0].rotation, Quaternion::Euler(0, 0, 90)), 0.01f);
}

}  // namespace
