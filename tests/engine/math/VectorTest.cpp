/*
 * Checks the float vectors of two, three and four components and the integer ones, some of it at
 * compile time and the rest at run time. The cases settle the conventions callers depend on:
 * left-handed cross products, angles in degrees, zero results for vectors too short to have a
 * direction, and clamped against unclamped blending. Near absorbs rounding, while exact comparison
 * marks results that must be returned untouched or hit a limit precisely.
 */
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Math.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;
using mathtest::Near;

// The statics and operators are usable in constant expressions.
static_assert(Vector3::up + Vector3::right == Vector3{1.0f, 1.0f, 0.0f});
// Evaluated by the compiler, so a wrong handedness, or a Cross that stops being constexpr, breaks
// the build before any test runs.
static_assert(Vector3::Cross(Vector3::up, Vector3::forward) == Vector3::right);
static_assert(Vector2{1.0f, 2.0f}.ToVector3(3.0f) == Vector3{1.0f, 2.0f, 3.0f});
static_assert(Vector3{}.x == 0.0f && Vector4{}.w == 0.0f);

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    struct Case {
        Vector3 a, b, cross;
    };
    // The first three rows are the cyclic order of the axes; the last swaps the operands of the
    // first and must give the opposite sign.
    const Case cases[] = {
        {Vector3::up, Vector3::forward, Vector3::right},
        {Vector3::forward, Vector3::right, Vector3::up},
        {Vector3::right, Vector3::up, Vector3::forward},
        {Vector3::forward, Vector3::up, Vector3::left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b);
        EXPECT_EQ(Vector3::Cross(c.a, c.b), c.cross);
    }
}

TEST(Vector3, NormalizeGivesZeroForTinyVectors) {
    EXPECT_TRUE(Near(Vector3{3.0f, 0.0f, 4.0f}.normalized(), Vector3{0.6f, 0.0f, 0.8f}));
    // A length of 1e-6 counts as zero: scaling it up to 1 would turn rounding noise into a
    // direction.
    EXPECT_EQ(Vector3(Vector3{1e-6f, 0.0f, 0.0f}.normalized()), Vector3::zero);
    EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
    Vector3 v{0.0f, 5.0f, 0.0f};
    v.Normalize();
    EXPECT_EQ(v, Vector3::up);
    EXPECT_FLOAT_EQ((Vector3{1.0f, 2.0f, 2.0f}).magnitude(), 3.0f);
    EXPECT_FLOAT_EQ((Vector3{1.0f, 2.0f, 2.0f}).sqrMagnitude(), 9.0f);
}

TEST(Vector3, AnglesAreInDegreesAndSignedByAxis) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f);
    // A zero vector has no direction, so the angle is defined as 0 and not NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0f);
    // Small angles stay precise (an acos of the dot product would give 0 here).
    Vector3 nudged = Quaternion::AngleAxis(0.01f, Vector3::up) * Vector3::forward;
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, nudged), 0.01f, 1e-4f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f);
    // The sign is judged around the given axis, so turning the axis over flips it.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f);
}

TEST(Vector3, ProjectionsAndReflection) {
    Vector3 v{2.0f, 3.0f, 4.0f};
    // The length of the target vector cancels out: 30 / 100 * 10 = 3 along y.
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3{0.0f, 10.0f, 0.0f}), Vector3{0.0f, 3.0f, 0.0f}));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up * 3.0f), Vector3{2.0f, 0.0f, 4.0f}));
    // Reflection subtracts twice the part along the normal: the dot product is -1, so y goes from
    // -1 to -1 + 2 = 1.
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3{1.0f, -1.0f, 0.0f}, Vector3::up), Vector3{1.0f, 1.0f, 0.0f}));
}

TEST(Vector3, MoveTowardsAndClampMagnitudeStopAtTheLimit) {
    // The allowed step of 5 exceeds the distance of 1, so the target is returned exactly and not
    // passed.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3{0.0f, 0.0f, 1.0f}, 5.0f), Vector3::forward);
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, Vector3{0.0f, 0.0f, 10.0f}, 2.0f),
                     Vector3{0.0f, 0.0f, 2.0f}));
    // Length 10 is cut to 5, which halves each component; the vector below, of length 0.5, is
    // inside the limit and comes back unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3{0.0f, 6.0f, 8.0f}, 5.0f), Vector3{0.0f, 3.0f, 4.0f}));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0.0f, 0.3f, 0.4f}, 5.0f), (Vector3{0.0f, 0.3f, 0.4f}));
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3::zero, Vector3::one, 2.0f), Vector3::one));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2.0f), Vector3::one * 2.0f));
}

TEST(Vector3, SlerpTurnsByAngleAndBlendsLength) {
    Vector3 mid = Vector3::Slerp(Vector3::forward, Vector3::right * 3.0f, 0.5f);
    // The length is blended apart from the direction: halfway between 1 and 3 is 2, with the
    // direction at 45 degrees.
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-5f);
    EXPECT_TRUE(Near(mid.normalized(), Vector3{1.0f, 0.0f, 1.0f}.normalized()));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward, Vector3::right, 3.0f), Vector3::right));
    // Opposite directions swing round an axis (about up for horizontal ones) instead of
    // collapsing through zero.
    Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(half.y, 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward), 0.0f, 1e-5f);
    // The angle limit is in radians and the length limit is separate. Of the 90 degrees, 30 are
    // turned, and the length goes from 1 to 1.5 on its way to 2.
    Vector3 turned =
        Vector3::RotateTowards(Vector3::forward, Vector3::right * 2.0f, 30.0f * engine::Mathf::Deg2Rad, 0.5f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, turned), 30.0f, 1e-3f);
    EXPECT_NEAR(turned.magnitude(), 1.5f, 1e-5f);
}

TEST(Vector3, SmoothDampReachesTheTargetWithoutPassingIt) {
    Vector3 target{3.0f, -2.0f, 5.0f};
    Vector3 x = Vector3::zero;
    Vector3 velocity;
    float dist = Vector3::Distance(x, target);
    // SmoothDamp keeps its state in velocity, so the same variable must be passed at each step.
    // The 600 steps of 1/60 s make 10 s, fifty times the smoothing time.
    for (int i = 0; i < 600; ++i) {
        x = Vector3::SmoothDamp(x, target, velocity, 0.2f, engine::Mathf::Infinity, 1.0f / 60.0f);
        float d = Vector3::Distance(x, target);
        ASSERT_LE(d, dist + 1e-6f) << "moved away at step " << i;
        // The start is the origin, so this dot product measures what is left along the path; it
        // turns negative once x goes past the target.
        ASSERT_GE(Vector3::Dot(target - x, target), -1e-4f) << "passed the target at step " << i;
        dist = d;
    }
    EXPECT_TRUE(Near(x, target, 1e-3f));
}

TEST(Vector3, IndexingChecksItsRange) {
    Vector3 v{1.0f, 2.0f, 3.0f};
    v[1] = 7.0f;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 7.0f);
    EXPECT_EQ(v[2], 3.0f);
    // One past the end throws for reads; the lines below do the same for a negative index and for
    // the four component vector.
    EXPECT_THROW((void)v[3], std::out_of_range);
    EXPECT_THROW((void)Vector2{}[-1], std::out_of_range);
    EXPECT_THROW((void)Vector4{}[4], std::out_of_range);
}

TEST(Vectors, PrintWithTwoDecimals) {
    std::ostringstream s;
    s << Vector3{1.0f, 2.0f, 3.0f} << ' ' << Vector2{-0.5f, 0.25f} << ' ' << Vector3Int{1, -2, 3};
    // Integer vectors print without decimals.
    EXPECT_EQ(s.str(), "(1.00, 2.00, 3.00) (-0.50, 0.25) (1, -2, 3)");
    EXPECT_EQ(fmt::format("{}", Vector4{1.0f, 2.0f, 3.0f, 4.0f}), "(1.00, 2.00, 3.00, 4.00)");
}

TEST(Vector2, ConversionsAndAngles) {
    Vector3 v{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(v.ToVector2(), (Vector2{1.0f, 2.0f}));
    // The z component is dropped on the way to two dimensions and comes back as 0.
    EXPECT_EQ(v.ToVector2().ToVector3(), (Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(Vector4::FromVector3(v, 1.0f).ToVector3(), v);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f);
    // Perpendicular is a quarter turn counterclockwise, from right to up.
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
    EXPECT_EQ(Vector2::Scale(Vector2{2.0f, 3.0f}, Vector2{4.0f, 5.0f}), (Vector2{8.0f, 15.0f}));
}

TEST(VectorInt, RoundingAndDivision) {
    // Ties round to the even neighbour, so 0.5 gives 0 but 1.5 gives 2.
    EXPECT_EQ(Vector3Int::RoundToInt(Vector3{0.5f, 1.5f, -2.6f}), (Vector3Int{0, 2, -3}));
    // Floor goes towards minus infinity, so -0.5 becomes -1; a plain integer cast would give 0.
    EXPECT_EQ(Vector2Int::FloorToInt(Vector2{-0.5f, 1.9f}), (Vector2Int{-1, 1}));
    // Division truncates towards zero as in C++: -7 / 2 is -3, not the -4 a floor would give.
    EXPECT_EQ((Vector2Int{7, -7} / 2), (Vector2Int{3, -3}));
    // Integer division by zero is undefined behaviour in C++, so the operator has to check the
    // divisor and throw.
    EXPECT_THROW((void)(Vector2Int{1, 1} / 0), std::domain_error);
    EXPECT_THROW((void)(Vector3Int{1, 1, 1} / 0), std::domain_error);
    EXPECT_EQ((Vector3Int{3, 4, 0}).sqrMagnitude(), 25);
    EXPECT_FLOAT_EQ((Vector3Int{3, 4, 0}).magnitude(), 5.0f);
}
