/*
 * Pins down the rotation conventions: positive angles turn clockwise looking down the axis, Euler
 * angles apply Z, then X, then Y, and in a product the right operand acts first. Later tests build
 * on these with AngleAxis as the reference for look, from-to and interpolation functions. Since q
 * and -q are one rotation, many checks turn a basis vector or measure an angle instead of
 * comparing components. Exact equality is used where a function falls back to a fixed result, such
 * as identity for an axis or direction of zero length.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Quaternion.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;

namespace {

// Angle in degrees between the rotations, 0 when they turn every vector alike.
float RotationGap(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b);
}

}  // namespace

TEST(Quaternion, DefaultIsIdentity) {
    Quaternion q;
    EXPECT_EQ(q, Quaternion::identity);
    // Exact comparison is intended: rotating by identity must not introduce rounding.
    EXPECT_EQ((q * Vector3{1.0f, 2.0f, 3.0f}), (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST(Quaternion, PositiveAnglesTurnClockwiseLookingDownTheAxis) {
    struct Case {
        float angle;
        Vector3 axis, v, expected;
    };
    // These rows fix the handedness. A sign error in AngleAxis or in the vector product would send
    // forward to left in the first row instead of right.
    const Case cases[] = {
        {90.0f, Vector3::up, Vector3::forward, Vector3::right},
        {90.0f, Vector3::up, Vector3::right, Vector3::back},
        {-90.0f, Vector3::up, Vector3::forward, Vector3::left},
        {90.0f, Vector3::right, Vector3::forward, Vector3::down},
        {90.0f, Vector3::right, Vector3::up, Vector3::forward},
        {90.0f, Vector3::forward, Vector3::right, Vector3::up},
        {90.0f, Vector3::forward, Vector3::up, Vector3::left},
        {180.0f, Vector3::up * 5.0f, Vector3::forward, Vector3::back},  // axis length does not matter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " about " << c.axis << " of " << c.v);
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.angle, c.axis) * c.v, c.expected));
    }
    // A zero axis cannot be normalised, so the angle is dropped and no NaN gets through.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero), Quaternion::identity);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(90.0f, 90.0f, 0.0f);
    // X first tips forward down (Y then leaves it), and tips up to forward (Y then turns it right).
    EXPECT_TRUE(Near(q * Vector3::forward, Vector3::down));
    EXPECT_TRUE(Near(q * Vector3::up, Vector3::right));
    // With a single angle set, Euler must match the plain turn about that axis, whatever the
    // order.
    EXPECT_TRUE(Near(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right, Vector3::up));
    // Z before X: roll right onto up, then pitch up onto forward.
    EXPECT_TRUE(Near(Quaternion::Euler(90.0f, 0.0f, 90.0f) * Vector3::right, Vector3::forward));

    const Vector3 angles[] = {{30.0f, 45.0f, 60.0f}, {-20.0f, 170.0f, 5.0f}, {89.0f, -45.0f, 200.0f}};
    for (Vector3 e : angles) {
        SCOPED_TRACE(e);
        // The rightmost factor acts first, so this product is Z, then X, then Y, the same order
        // Euler must use.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                              Quaternion::AngleAxis(e.x, Vector3::right) *
                              Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_TRUE(Near(Quaternion::Euler(e), composed));
    }
}

TEST(Quaternion, EulerAnglesInvertsEulerInto0To360) {
    struct Case {
        Vector3 in;
        Vector3 expected;  // the canonical angles; unchecked (NaN) near the poles
        bool nearPole;
    };
    // Negative inputs come back with 360 added (-30 gives 330), and whole turns vanish (370 gives
    // 10, 720 gives 0). An x of 120 is out of the canonical range, so it returns as 180 - 120 = 60
    // with y and z each turned by 180.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false},
        {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}, false},
        {{-30.0f, -45.0f, -60.0f}, {330.0f, 315.0f, 300.0f}, false},
        {{45.0f, 370.0f, 720.0f}, {45.0f, 10.0f, 0.0f}, false},
        {{80.0f, 250.0f, 100.0f}, {80.0f, 250.0f, 100.0f}, false},
        {{0.0f, 180.0f, 0.0f}, {0.0f, 180.0f, 0.0f}, false},
        {{120.0f, 0.0f, 0.0f}, {60.0f, 180.0f, 180.0f}, false},  // x beyond 90 folds over
        {{89.0f, 30.0f, 40.0f}, {89.0f, 30.0f, 40.0f}, false},
        {{89.9f, 30.0f, 40.0f}, {}, true},
        {{89.999f, 10.0f, 20.0f}, {}, true},
        {{90.0f, 30.0f, 0.0f}, {}, true},
        {{-90.0f, 45.0f, 15.0f}, {}, true},
        {{270.0f, 0.0f, 33.0f}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The bound is strict because adding 360 to a tiny negative angle such as -1e-6 rounds
            // to exactly 360 in float; that case has to wrap to 0.
            EXPECT_LT(e[i], 360.0f);
        }
        // At x = 90 or -90 the Y and Z turns share one axis, so many angle triples describe the
        // same rotation. Rebuilding the quaternion and measuring the gap is valid there too, where
        // comparing angles is not.
        EXPECT_LT(RotationGap(Quaternion::Euler(e), q), 0.01f) << "angles " << e;
        if (!c.nearPole) {
            // The tolerance is wider than for plain vectors because near x = 90, as in the 89
            // degree row, small rounding errors in q grow when y and z are extracted.
            EXPECT_TRUE(Near(e, c.expected, 2e-3f));
        }
    }
}

TEST(Quaternion, CompositionAppliesTheRightOperandFirst) {
    Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up);
    Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right);
    // pitch first: forward -> down, then yaw leaves down alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
    // yaw first: forward -> right, then pitch about X leaves right alone.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));
    // A vector off every axis also checks that the product equals applying the two rotations one
    // after the other.
    Vector3 v{0.3f, -1.0f, 2.0f};
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpUp) {
    // No direction here is vertical: along up the horizontal right axis is undefined, and the next
    // test covers that case.
    const Vector3 dirs[] = {
        Vector3::forward, Vector3::right, Vector3::back, {1.0f, 1.0f, 1.0f}, {-2.0f, -0.5f, 0.3f}};
    for (Vector3 d : dirs) {
        SCOPED_TRACE(d);
        Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::forward, d.normalized()));
        Vector3 up = q * Vector3::up;
        // Up may lean with the direction but must stay in the upper half; together with the right
        // angle to d this rules out an upside-down result.
        EXPECT_GT(up.y, 0.0f);
        EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-5f);
        // The right axis stays horizontal: no roll.
        EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f);
    }
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::right), Quaternion::AngleAxis(90.0f, Vector3::up)));
    // A custom up rolls the rotation.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::forward, Vector3::left) * Vector3::up, Vector3::left));
}

TEST(Quaternion, LookRotationHandlesDegenerateInput) {
    // A zero direction gives nothing to look along, so the result is identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // When the direction is parallel to up their cross product is zero and another axis must be
    // chosen. The roll is then arbitrary, so only unit length and the forward direction are
    // checked.
    const Vector3 alongUp[] = {Vector3::up, Vector3::down * 3.0f};
    for (Vector3 d : alongUp) {
        SCOPED_TRACE(d);
        Quaternion q = Quaternion::LookRotation(d, Vector3::up);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward, d.normalized()));
    }
    // A zero up vector gives no roll hint, yet forward must still reach the requested direction.
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::right, Vector3::zero) * Vector3::forward, Vector3::right));
}

TEST(Quaternion, FromToRotationIncludingOppositeVectors) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite vectors have a zero cross product and so no axis of their own; the rows cover this
    // along axes and off them. The last row is almost opposite, where a cross product exists but
    // is tiny and easily loses precision.
    const Case cases[] = {
        {Vector3::forward, Vector3::right},
        {Vector3::up, Vector3{1.0f, 1.0f, 0.0f}},
        {Vector3::forward, Vector3::back},
        {Vector3::up, Vector3::down},
        {Vector3::right, Vector3::left * 2.0f},
        {Vector3{1.0f, 2.0f, 3.0f}, Vector3{-1.0f, -2.0f, -3.0f}},
        {Vector3{1.0f, 2.0f, 3.0f}, Vector3{1.0f, 2.0f, 3.0f}},
        {Vector3::forward, Vector3{1e-4f, 0.0f, -1.0f}},  // nearly opposite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Only directions are matched, so both sides are normalised: up to (1, 1, 0) must not
        // scale the result by sqrt(2).
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-4f));
    }
    // Flipping a horizontal direction turns about up, so up stays up.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::up, Vector3::up));
    // There is no direction to turn from, so nothing is turned.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, SlerpHalfwayAndShortestPath) {
    Quaternion a = Quaternion::identity;
    Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::up);
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45.0f, Vector3::up)));
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.25f) * Vector3::forward,
                     Quaternion::AngleAxis(22.5f, Vector3::up) * Vector3::forward));
    // 170 and -170 are 20 degrees apart through 180, not 340 through 0.
    Quaternion p = Quaternion::AngleAxis(170.0f, Vector3::up);
    // The dot product of these two quaternions is cos(170) = -0.985. A negative value means that
    // one must be negated before blending, or the path would go the long way through 0 and end at
    // forward.
    Quaternion n = Quaternion::AngleAxis(-170.0f, Vector3::up);
    EXPECT_TRUE(Near(Quaternion::Slerp(p, n, 0.5f) * Vector3::forward, Vector3::back));
    EXPECT_TRUE(Near(Quaternion::Lerp(p, n, 0.5f) * Vector3::forward, Vector3::back));
    // Halfway between two different axes.
    Quaternion x90 = Quaternion::AngleAxis(90.0f, Vector3::right);
    Quaternion mid = Quaternion::Slerp(x90, b, 0.5f);
    // The two rotations are 120 degrees apart, so mid must be 60 from each. Equal gaps alone would
    // also allow a point off the direct path; the next check, that one gap is half the total,
    // excludes that.
    EXPECT_NEAR(RotationGap(x90, mid), RotationGap(mid, b), 1e-3f);
    EXPECT_NEAR(RotationGap(x90, mid) * 2.0f, RotationGap(x90, b), 1e-3f);
}

TEST(Quaternion, LerpAndSlerpClampButUnclampedExtrapolate) {
    Quaternion a = Quaternion::AngleAxis(10.0f, Vector3::up);
    Quaternion b = Quaternion::AngleAxis(50.0f, Vector3::up);
    // Factors outside 0 to 1 are clamped, so these calls return the end points.
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(Near(Quaternion::Lerp(a, b, 3.0f), b));
    EXPECT_TRUE(Near(Quaternion::Lerp(a, b, -3.0f), a));
    // Unclamped, the factor runs on past b: 10 + 2 * (50 - 10) = 90 degrees.
    EXPECT_TRUE(Near(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(90.0f, Vector3::up)));
    Quaternion l = Quaternion::Lerp(a, b, 0.3f);
    // A straight blend of components falls inside the unit sphere, so Lerp has to normalise its
    // result.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
    // Nearly equal rotations take the linear branch without dividing by a tiny sine.
    Quaternion c = Quaternion::AngleAxis(10.001f, Vector3::up);
    EXPECT_TRUE(Near(Quaternion::Slerp(a, c, 0.5f), Quaternion::AngleAxis(10.0005f, Vector3::up)));
}

TEST(Quaternion, AngleRotateTowardsAndInverse) {
    Quaternion a = Quaternion::AngleAxis(30.0f, Vector3::up);
    Quaternion b = Quaternion::AngleAxis(-30.0f, Vector3::up);
    EXPECT_NEAR(Quaternion::Angle(a, b), 60.0f, 1e-3f);
    Quaternion minusA{-a.x, -a.y, -a.z, -a.w};
    // Negating all four components leaves the rotation unchanged, so the angle must be 0 and not
    // 360.
    EXPECT_NEAR(Quaternion::Angle(a, minusA), 0.0f, 1e-3f);
    // The dot product here is about 1 - 1e-7, near the limit of float. A plain acos of it would
    // give roughly 0.056 degrees and miss this tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(0.05f, Vector3::right)), 0.05f,
                1e-4f);

    Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::up);
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity, to, 10.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 10.0f, 1e-3f);
    // The step is larger than the 90 degrees left, so the target itself is returned, exactly and
    // without overshoot.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, to, 100.0f), to);

    Quaternion q = Quaternion::Euler(20.0f, 70.0f, -40.0f);
    EXPECT_TRUE(Near(q * Quaternion::Inverse(q), Quaternion::identity));
    Vector3 v{1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
}

TEST(Quaternion, ToAngleAxisRoundTrips) {
    float angle = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(75.0f, Vector3{1.0f, 1.0f, 0.0f}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3{1.0f, 1.0f, 0.0f}.normalized()));
    // Identity has no axis of its own. Reusing the variables from above shows that both outputs
    // are overwritten, with angle 0 and right as the agreed axis.
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right);
}

TEST(Quaternion, NormalizeAndPrint) {
    Quaternion q{0.0f, 2.0f, 0.0f, 0.0f};
    EXPECT_EQ(q.normalized(), (Quaternion{0.0f, 1.0f, 0.0f, 0.0f}));
    // Length zero cannot be divided out, so the result is a valid rotation instead of NaN.
    EXPECT_EQ(Quaternion::Normalize(Quaternion{0.0f, 0.0f, 0.0f, 0.0f}), Quaternion::identity);
    std::ostringstream s;
    s << Quaternion::identity;
    EXPECT_EQ(s.str(), "(0.00000, 0.00000, 0.00000, 1.00000)");
}
