/*
 * Checks the 4x4 matrix: storage layout, multiplication order, building from and splitting into
 * position, rotation and scale, inversion, and the projection and view matrices. A shared table of
 * poses drives the build, inverse and decompose tests, so a new row is run through all three.
 * Expected results come from hand-worked points, from the equivalent quaternion and vector
 * arithmetic, or from products that must equal the identity.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Matrix4x4.h"

using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

namespace {

// One set of inputs for Matrix4x4::TRS, with the rotation as Euler angles in degrees.
struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows go from the identity through a rigid pose to uneven, mirrored and very small scales.
// The last has a determinant of only 0.000001 yet must still count as invertible.
const Pose kPoses[] = {
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{1.0f, 2.0f, 3.0f}, {30.0f, 45.0f, 60.0f}, {1.0f, 1.0f, 1.0f}},
    {{-5.0f, 0.5f, 10.0f}, {-80.0f, 190.0f, 5.0f}, {2.0f, 0.5f, 3.0f}},
    {{100.0f, -20.0f, 7.0f}, {10.0f, -100.0f, 45.0f}, {-2.0f, 1.0f, 1.0f}},  // mirrored
    {{0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {0.01f, 0.01f, 0.01f}},
};

}  // namespace

TEST(Matrix4x4, IsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
    // The element at row r and column c sits at m[c * 4 + r], so the translation in column 3 fills
    // m[12] to m[14].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.data(), &t.m[0]);
    EXPECT_EQ(t.GetColumn(3), (Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(t.GetRow(0), (Vector4{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(t.transpose().GetRow(3), (Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(Matrix4x4{}, Matrix4x4::identity);
    Matrix4x4 z = Matrix4x4::zero;
    z.SetColumn(1, {1.0f, 2.0f, 3.0f, 4.0f});
    // Arguments are row then column, so (2, 1) reads the third entry of the column just set.
    EXPECT_EQ(z(2, 1), 3.0f);
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst) {
    Matrix4x4 t = Matrix4x4::Translate({10.0f, 0.0f, 0.0f});
    // A positive quarter turn about up carries +Z to +X and +X to -Z.
    Matrix4x4 r = Matrix4x4::Rotate(Quaternion::AngleAxis(90.0f, Vector3::up));
    // Rotate first: forward -> right, then move.
    EXPECT_TRUE(Near((t * r).MultiplyPoint3x4(Vector3::forward), Vector3{11.0f, 0.0f, 0.0f}));
    // Move first, then rotate the moved point (10, 0, 1) about up.
    EXPECT_TRUE(Near((r * t).MultiplyPoint3x4(Vector3::forward), Vector3{1.0f, 0.0f, -10.0f}));
}

TEST(Matrix4x4, TRSTransformsLikeScaleThenRotateThenMove) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(testing::Message() << p.position << p.euler << p.scale);
        Quaternion q = Quaternion::Euler(p.euler);
        Matrix4x4 m = Matrix4x4::TRS(p.position, q, p.scale);
        Vector3 v{0.3f, -1.2f, 2.0f};
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), p.position + q * Vector3::Scale(p.scale, v), 1e-3f));
        // A direction is scaled and rotated like a point but does not pick up the position.
        EXPECT_TRUE(Near(m.MultiplyVector(v), q * Vector3::Scale(p.scale, v), 1e-3f));
        EXPECT_TRUE(Near(
            m, Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(p.scale), 1e-4f));
        // A rotation has determinant 1, so only the scales count: 2 * 0.5 * 3 = 3 for the third
        // pose, and -2 for the mirrored one.
        EXPECT_NEAR(m.determinant(), p.scale.x * p.scale.y * p.scale.z, 1e-4f);
    }
}

TEST(Matrix4x4, TRSTimesInverseIsIdentity) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(testing::Message() << p.position << p.euler << p.scale);
        Matrix4x4 m = Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale);
        Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(Near(m * inv, Matrix4x4::identity, 1e-4f));
        EXPECT_TRUE(Near(inv * m, Matrix4x4::identity, 1e-4f));
    }
    // The last row of a projection is not (0, 0, 0, 1), so an inverse that assumes an affine
    // matrix would fail here.
    Matrix4x4 proj = Matrix4x4::Perspective(60.0f, 1.5f, 0.1f, 500.0f);
    EXPECT_TRUE(Near(proj * proj.inverse(), Matrix4x4::identity, 1e-4f));
}

TEST(Matrix4x4, SingularMatrixReportsItself) {
    Matrix4x4 flat = Matrix4x4::Scale({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero);
    Matrix4x4 out = Matrix4x4::identity;
    // Invert reports failure through its result and leaves the output alone, whereas inverse()
    // returns the zero matrix.
    EXPECT_FALSE(flat.Invert(out));
    EXPECT_EQ(out, Matrix4x4::identity);
}

TEST(Matrix4x4, DecomposesTRS) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(testing::Message() << p.position << p.euler << p.scale);
        Matrix4x4 m = Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale);
        EXPECT_TRUE(Near(m.GetPosition(), p.position));
        // Rebuilding from the parts gives the same matrix, mirrored ones included.
        Matrix4x4 rebuilt = Matrix4x4::TRS(m.GetPosition(), m.rotation(), m.lossyScale());
        EXPECT_TRUE(Near(rebuilt, m, 1e-4f));
        // With a mirrored scale the split is not unique: a flip on x equals a flip on another axis
        // combined with a different rotation. The parts are therefore compared only for positive
        // scales, and the rebuilt matrix covers the rest.
        if (p.scale.x > 0.0f) {
            EXPECT_TRUE(Near(m.lossyScale(), p.scale, 1e-4f));
            EXPECT_TRUE(Near(m.rotation(), Quaternion::Euler(p.euler), 1e-4f));
        }
    }
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToMinusOneAndOne) {
    const float fov = 60.0f, aspect = 0.5f, zNear = 0.3f, zFar = 100.0f;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // Half the view height at depth 1, about 0.577 for 60 degrees. At depth 10 the top edge is at
    // 5.77 and, with aspect 0.5, the right edge at 2.89.
    float halfH = Mathf::Tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        Vector3 view;
        Vector3 ndc;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, zNear}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, zFar}, {0.0f, 0.0f, 1.0f}},
        // Top edge of the view and right edge (half as wide as high at aspect 0.5).
        {{0.0f, halfH * 10.0f, 10.0f}, {0.0f, 1.0f, Mathf::Infinity}},
        {{halfH * aspect * 10.0f, 0.0f, 10.0f}, {1.0f, 0.0f, Mathf::Infinity}},
        {{-halfH * aspect * zFar, -halfH * zFar, zFar}, {-1.0f, -1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Vector3 ndc = p.MultiplyPoint(c.view);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f);
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f);
        // Infinity in the table marks a depth that the row does not check.
        if (c.ndc.z != Mathf::Infinity) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f);
        }
    }
    // The camera looks down +Z: points in front get w > 0.
    EXPECT_GT((p * Vector4{0.0f, 0.0f, 5.0f, 1.0f}).w, 0.0f);
    EXPECT_LT((p * Vector4{0.0f, 0.0f, -5.0f, 1.0f}).w, 0.0f);
}

TEST(Matrix4x4, MultiplyPointDividesByWButPoint3x4DoesNot) {
    Matrix4x4 p = Matrix4x4::Perspective(90.0f, 1.0f, 1.0f, 10.0f);
    Vector3 v{2.0f, 1.0f, 4.0f};
    // With near 1 and far 10, z maps to (11z - 20) / 9 before the divide. At z = 4 that is 24 / 9,
    // and w is 4, so the divided point is (0.5, 0.25, 0.667).
    EXPECT_TRUE(Near(p.MultiplyPoint(v), Vector3{0.5f, 0.25f, (4.0f * 11.0f / 9.0f - 20.0f / 9.0f) / 4.0f}));
    EXPECT_TRUE(Near(p.MultiplyPoint3x4(v), Vector3{2.0f, 1.0f, 4.0f * 11.0f / 9.0f - 20.0f / 9.0f}));
    // w of 0 leaves the point undivided instead of producing infinities.
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3{1.0f, 1.0f, 0.0f}), Vector3{1.0f, 1.0f, -20.0f / 9.0f}));
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheClipCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-4.0f, 4.0f, -2.0f, 6.0f, 1.0f, 11.0f);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3{-4.0f, -2.0f, 1.0f}), Vector3{-1.0f, -1.0f, -1.0f}));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3{4.0f, 6.0f, 11.0f}), Vector3{1.0f, 1.0f, 1.0f}));
    // The middle of the box, (0, 2, 6), must land on the origin. The y range from -2 to 6 is off
    // center, so this also checks the offset terms.
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3{0.0f, 2.0f, 6.0f}), Vector3{0.0f, 0.0f, 0.0f}));
}

TEST(Matrix4x4, LookAtViewPutsTheTargetDownPlusZ) {
    Matrix4x4 v = Matrix4x4::LookAtView({0.0f, 0.0f, -10.0f}, Vector3::zero, Vector3::up);
    // The eye is 10 behind the origin and faces it, so the origin appears 10 units ahead in view
    // space.
    EXPECT_TRUE(Near(v.MultiplyPoint3x4(Vector3::zero), Vector3{0.0f, 0.0f, 10.0f}));
    EXPECT_TRUE(Near(v.MultiplyPoint3x4(Vector3::right), Vector3{1.0f, 0.0f, 10.0f}));

    // From +X looking back at the origin, world +Z is on the camera's right.
    Matrix4x4 side = Matrix4x4::LookAtView({5.0f, 0.0f, 0.0f}, Vector3::zero, Vector3::up);
    EXPECT_TRUE(Near(side.MultiplyPoint3x4(Vector3::zero), Vector3{0.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(Near(side.MultiplyPoint3x4(Vector3::forward), Vector3{1.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(Near(side.MultiplyPoint3x4(Vector3::up), Vector3{0.0f, 1.0f, 5.0f}));

    // It is the inverse of the camera's placement.
    Vector3 eye{3.0f, 4.0f, -2.0f};
    Vector3 target{-1.0f, 0.0f, 6.0f};
    // Placing the camera maps view space to the world, so applying the view matrix after it must
    // cancel out.
    Matrix4x4 camera = Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::one);
    EXPECT_TRUE(Near(Matrix4x4::LookAtView(eye, target) * camera, Matrix4x4::identity, 1e-4f));
    // Looking straight down still gives a valid rigid view.
    Matrix4x4 down = Matrix4x4::LookAtView({0.0f, 10.0f, 0.0f}, Vector3::zero, Vector3::up);
    // Here the view direction is parallel to up, so their cross product is zero and cannot supply
    // a right axis.
    EXPECT_TRUE(Near(down.MultiplyPoint3x4(Vector3::zero), Vector3{0.0f, 0.0f, 10.0f}));
    // A determinant of 1 rules out collapsed or mirrored axes.
    EXPECT_NEAR(down.determinant(), 1.0f, 1e-4f);
}

TEST(Matrix4x4, RotationOfASkewedMatrixIsStillARotation) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(10.0f, 40.0f, 0.0f), Vector3::one);
    // The up column now leans towards x and is neither unit length nor perpendicular to the
    // others, so the columns alone no longer form a rotation.
    m(0, 1) += 0.3f;  // shear the up column
    Quaternion q = m.rotation();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    // The forward column keeps its direction.
    EXPECT_TRUE(Near(q * Vector3::forward, m.MultiplyVector(Vector3::forward).normalized()));
}
