/*
 * Checks an axis-aligned box stored as center and extents: construction, growth, overlap, ray
 * hits, distances and transformation by a matrix. Most cases are measured against the shared
 * constant kBox, which the tests copy before growing it. The matrix tests compare TransformBounds
 * with known values, with a box grown around transformed corners, or with points sent through the
 * projection.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"

using engine::Bounds;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Ray;
using engine::Vector3;
using mathtest::Near;

namespace {

// The unit cube from (0,0,0) to (2,2,2).
const Bounds kBox{{1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}};

}  // namespace

// The second constructor argument is the full size, so extents hold half of it: size 2 gives
// extents 1, and center 1 minus extents 1 puts the minimum at 0.
TEST(Bounds, ConstructorTakesTheFullSize) {
    EXPECT_EQ(kBox.extents, Vector3::one);
    EXPECT_EQ(kBox.size(), (Vector3{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(kBox.min(), Vector3::zero);
    EXPECT_EQ(kBox.max(), (Vector3{2.0f, 2.0f, 2.0f}));
    Bounds b;
    b.SetMinMax({-1.0f, 0.0f, 2.0f}, {3.0f, 1.0f, 4.0f});
    // The center is the midpoint and the extents are half the difference; on x, from -1 to 3, that
    // is 1 and 2.
    EXPECT_EQ(b.center, (Vector3{1.0f, 0.5f, 3.0f}));
    EXPECT_EQ(b.extents, (Vector3{2.0f, 0.5f, 1.0f}));
}

TEST(Bounds, EncapsulateGrowsToIncludeOnlyWhatIsNeeded) {
    Bounds b = kBox;
    b.Encapsulate(Vector3{1.0f, 1.0f, 1.0f});  // already inside
    EXPECT_EQ(b, kBox);
    b.Encapsulate(Vector3{-1.0f, 5.0f, 1.0f});
    // Each axis grows on its own: x extends down to -1 and y up to 5, while z keeps its range of 0
    // to 2.
    EXPECT_EQ(b.min(), (Vector3{-1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(b.max(), (Vector3{2.0f, 5.0f, 2.0f}));
    b.Encapsulate(Bounds{{10.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}});
    // The added box spans 9 to 11 on x and -1 to 1 on y and z, so it lowers the y and z minimum
    // and raises the x maximum.
    EXPECT_EQ(b.min(), (Vector3{-1.0f, -1.0f, -1.0f}));
    EXPECT_EQ(b.max(), (Vector3{11.0f, 5.0f, 2.0f}));
    Bounds e = kBox;
    // Expand adds to the full size, so each face moves out by 1, half the amount.
    e.Expand(2.0f);
    EXPECT_EQ(e.size(), (Vector3{4.0f, 4.0f, 4.0f}));
    EXPECT_EQ(e.center, kBox.center);
}

TEST(Bounds, ContainsAndIntersectsIncludeTheSurface) {
    struct Case {
        Vector3 p;
        bool inside;
    };
    const Case points[] = {{{1.0f, 1.0f, 1.0f}, true},
                           {{0.0f, 0.0f, 0.0f}, true},
                           {{2.0f, 1.0f, 2.0f}, true},
                           {{2.001f, 1.0f, 1.0f}, false},
                           {{1.0f, -0.001f, 1.0f}, false}};
    for (const Case& c : points) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(kBox.Contains(c.p), c.inside);
    }
    EXPECT_TRUE(kBox.Intersects(Bounds{{3.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}}));   // touching faces
    EXPECT_TRUE(kBox.Intersects(Bounds{{3.0f, 3.0f, 3.0f}, {2.0f, 2.0f, 2.0f}}));   // touching corners
    EXPECT_FALSE(kBox.Intersects(Bounds{{3.1f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}}));  // a gap on x
    EXPECT_TRUE(kBox.Intersects(Bounds{{1.0f, 1.0f, 1.0f}, {0.1f, 0.1f, 0.1f}}));   // nested
}

TEST(Bounds, IntersectRay) {
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // Distances are in world units whatever the direction's length. The diagonal from (-1,-1,-1)
    // to the corner at the origin is the square root of 3, and the direction of length 10 still
    // reports 3, from x = 5 to x = 2.
    const Case cases[] = {
        {{1.0f, 1.0f, -5.0f}, Vector3::forward, true, 5.0f},                   // straight in through a face
        {{1.0f, 1.0f, -5.0f}, Vector3::back, false, 0.0f},                     // pointing away
        {{1.0f, 1.0f, 1.0f}, Vector3::right, true, 0.0f},                      // starting inside
        {{1.0f, 5.0f, -5.0f}, Vector3::forward, false, 0.0f},                  // parallel, above the box
        {{2.0f, 1.0f, -5.0f}, Vector3::forward, true, 5.0f},                   // grazing a face
        {{-1.0f, -1.0f, -1.0f}, Vector3{1.0f, 1.0f, 1.0f}, true, 1.7320508f},  // diagonal, at the corner
        {{-1.0f, 3.0f, 1.0f}, Vector3{1.0f, -1.0f, 0.0f}, true, 1.4142135f},   // enters at an edge
        {{5.0f, 1.0f, 1.0f}, Vector3{-1.0f, 0.0f, 0.0f} * 10.0f, true, 3.0f},  // unnormalised direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin << " along " << c.direction);
        // Starts at a value no hit can report, so a hit that fails to write the distance is
        // caught.
        float d = -1.0f;
        EXPECT_EQ(kBox.IntersectRay(Ray(c.origin, c.direction), &d), c.hit);
        // The distance is compared on hits alone; the 0 in the rows for misses is a filler.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
    }
    // The distance pointer may be left out when the yes or no answer is enough.
    EXPECT_TRUE(kBox.IntersectRay(Ray({1.0f, 1.0f, -5.0f}, Vector3::forward)));
}

TEST(Bounds, ClosestPointAndSqrDistance) {
    // Each coordinate is clamped to the box: 5 becomes 2, 1 stays and -3 becomes 0. The gap is 3
    // on x and 3 on z, so the squared distance is 9 + 9 = 18.
    EXPECT_EQ(kBox.ClosestPoint({5.0f, 1.0f, -3.0f}), (Vector3{2.0f, 1.0f, 0.0f}));
    EXPECT_EQ(kBox.ClosestPoint({0.5f, 0.5f, 0.5f}), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(kBox.SqrDistance({5.0f, 1.0f, -3.0f}), 18.0f);
    EXPECT_EQ(kBox.SqrDistance({0.5f, 0.5f, 0.5f}), 0.0f);
}

TEST(Bounds, TransformBoundsBoxesTheTransformedCorners) {
    // The box reaches 1 from its center on each axis. Turning it 45 degrees about up makes x and z
    // reach 1.4142, the half diagonal, while the scale of 3 stretches y.
    Bounds unit{Vector3::zero, Vector3::one * 2.0f};
    Matrix4x4 m =
        Matrix4x4::TRS({10.0f, 0.0f, 0.0f}, Quaternion::AngleAxis(45.0f, Vector3::up), {1.0f, 3.0f, 1.0f});
    Bounds t = TransformBounds(m, unit);
    EXPECT_TRUE(Near(t.center, Vector3{10.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(t.extents, Vector3{1.4142135f, 3.0f, 1.4142135f}));

    // Brute force over the corners, for an off-center box and a general matrix.
    Bounds box{{1.0f, -2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}};
    Matrix4x4 g =
        Matrix4x4::TRS({-1.0f, 2.0f, 0.5f}, Quaternion::Euler(20.0f, 75.0f, -30.0f), {2.0f, 0.5f, -1.0f});
    // Starts as a zero-size box on one transformed corner, so the result contains nothing but the
    // eight corners.
    Bounds expected = Bounds::FromMinMax(g.MultiplyPoint3x4(box.min()), g.MultiplyPoint3x4(box.min()));
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the minimum or maximum per axis: i = 5 takes the maximum x,
        // minimum y and maximum z.
        Vector3 corner{(i & 1) ? box.max().x : box.min().x, (i & 2) ? box.max().y : box.min().y,
                       (i & 4) ? box.max().z : box.min().z};
        expected.Encapsulate(g.MultiplyPoint3x4(corner));
    }
    Bounds got = TransformBounds(g, box);
    EXPECT_TRUE(Near(got.center, expected.center, 1e-4f));
    EXPECT_TRUE(Near(got.extents, expected.extents, 1e-4f));
}

TEST(Bounds, TransformBoundsThroughAProjectionUsesTheDividedCorners) {
    // A 90 degree view at aspect 1 divides x and y by z, so an edge at 1 lands on 0.5 at z = 2 but
    // on 0.25 at z = 4.
    Matrix4x4 p = Matrix4x4::Perspective(90.0f, 1.0f, 1.0f, 10.0f);
    Bounds box = Bounds::FromMinMax({-1.0f, -1.0f, 2.0f}, {1.0f, 1.0f, 4.0f});
    Bounds t = TransformBounds(p, box);
    // The near face (z = 2) is the widest after the divide: x and y span +-0.5.
    EXPECT_TRUE(Near(t.min(), Vector3{-0.5f, -0.5f, p.MultiplyPoint({0.0f, 0.0f, 2.0f}).z}, 1e-5f));
    // Projected z grows with depth, so the far face at z = 4 supplies the maximum.
    EXPECT_TRUE(Near(t.max(), Vector3{0.5f, 0.5f, p.MultiplyPoint({0.0f, 0.0f, 4.0f}).z}, 1e-5f));
}
