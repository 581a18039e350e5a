/*
 * Checks planes kept as a unit normal and a signed distance, so that the height of a point p is
 * Dot(normal, p) + distance. The plane tests share one layout, a horizontal plane at y = 2, which
 * lets expected values be read off the y coordinates. They build it in several ways, measure
 * points against it, then cast rays at it from both sides; a short ray test comes first because
 * Raycast takes a Ray.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Plane.h"

using engine::Plane;
using engine::Ray;
using engine::Vector3;
using mathtest::Near;

TEST(Ray, NormalisesItsDirection) {
    // A direction of length 5 is scaled to 1, so GetPoint(2) lies 2 units along, at z = 2 and not
    // z = 10.
    Ray r({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f});
    EXPECT_EQ(r.direction, Vector3::forward);
    EXPECT_EQ(r.GetPoint(2.0f), (Vector3{1.0f, 0.0f, 2.0f}));
}

TEST(Plane, ConstructorsAgreeOnNormalAndDistance) {
    Plane fromPoint(Vector3::up * 3.0f, Vector3{5.0f, 2.0f, -1.0f});
    EXPECT_EQ(fromPoint.normal, Vector3::up);
    // The distance is minus the dot product of normal and point: -(0*5 + 1*2 + 0*-1) = -2.
    EXPECT_FLOAT_EQ(fromPoint.distance, -2.0f);
    Plane fromDistance(Vector3::up, -2.0f);
    EXPECT_EQ(fromDistance, fromPoint);
    // Clockwise seen from above (+Y): origin, then forward, then right.
    Plane fromPoints(Vector3{0.0f, 2.0f, 0.0f}, Vector3{0.0f, 2.0f, 1.0f}, Vector3{1.0f, 2.0f, 0.0f});
    EXPECT_TRUE(Near(fromPoints.normal, Vector3::up));
    EXPECT_NEAR(fromPoints.distance, -2.0f, 1e-6f);
}

TEST(Plane, SidesDistancesAndClosestPoint) {
    Plane p(Vector3::up, Vector3{0.0f, 2.0f, 0.0f});
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({3.0f, 5.0f, 1.0f}), 3.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({3.0f, 0.0f, 1.0f}), -2.0f);
    EXPECT_TRUE(p.GetSide({0.0f, 3.0f, 0.0f}));
    EXPECT_FALSE(p.GetSide({0.0f, 1.0f, 0.0f}));
    // A point exactly on the plane does not count as being on the normal's side.
    EXPECT_FALSE(p.GetSide({0.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(p.SameSide({0.0f, 3.0f, 0.0f}, {9.0f, 4.0f, 9.0f}));
    EXPECT_FALSE(p.SameSide({0.0f, 3.0f, 0.0f}, {0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(p.ClosestPointOnPlane({3.0f, 7.0f, -4.0f}), (Vector3{3.0f, 2.0f, -4.0f}));
    Plane f = p.flipped();
    EXPECT_EQ(f.normal, Vector3::down);
    // Flipping negates normal and distance together, so the plane stays put and only the sign of
    // heights changes.
    EXPECT_FLOAT_EQ(f.GetDistanceToPoint({3.0f, 5.0f, 1.0f}), -3.0f);
    // Moving the plane by up puts it at y = 3, which leaves y = 5 a height of 2.
    EXPECT_FLOAT_EQ(p.Translated(Vector3::up).GetDistanceToPoint({0.0f, 5.0f, 0.0f}), 2.0f);
}

TEST(Plane, RaycastFromBothSides) {
    Plane p(Vector3::up, Vector3{0.0f, 2.0f, 0.0f});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float enter;
    };
    // In the slanted case the ray starts 2 above the plane and its unit direction drops 1/sqrt(2)
    // per unit, so it hits at 2 * sqrt(2) = 2.828.
    const Case cases[] = {
        {{0.0f, 5.0f, 0.0f}, Vector3::down, true, 3.0f},                     // from the front
        {{0.0f, -1.0f, 0.0f}, Vector3::up, true, 3.0f},                      // from behind the plane
        {{0.0f, 5.0f, 0.0f}, Vector3::up, false, -3.0f},                     // plane behind the ray
        {{0.0f, 5.0f, 0.0f}, Vector3::right, false, 0.0f},                   // parallel
        {{0.0f, 4.0f, 0.0f}, Vector3{1.0f, -1.0f, 0.0f}, true, 2.8284271f},  // slanted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin << " along " << c.direction);
        // The starting value matches no expected result, so the check proves that Raycast writes
        // enter on a miss as well: -3 when the plane lies behind, 0 when parallel.
        float enter = 99.0f;
        EXPECT_EQ(p.Raycast(Ray(c.origin, c.direction), enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-5f);
    }
}
