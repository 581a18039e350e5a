/*
 * Builds, combines, inverts and takes apart column-major transforms. TRS composes scale, rotation
 * and translation, and rotation and lossyScale recover the parts from the three basis columns,
 * sharing one convention for mirrored matrices. Perspective, Ortho and LookAtView make the camera
 * matrices, with LookAtView taking its axes from Quaternion::LookRotation. Inversion and
 * determinants are computed in double and narrowed to float at the end.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>

namespace engine {

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // The explicit initialiser replaces the identity default with zeros.
    Matrix4x4 r{{0.0f}};
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            // Column col of the product is a applied to column col of b, which is why b acts first
            // on a vector.
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    }
    return r;
}

// Exact comparison: a matrix holding a NaN is not equal even to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    // Written as a negated <= so that a NaN difference counts as a mismatch; a plain > would let
    // it through.
    for (int i = 0; i < 16; ++i)
        if (!(Mathf::Abs(a.m[i] - b.m[i]) <= eps)) return false;
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    if (r.w == 0.0f) return r.ToVector3();
    return r.ToVector3() / r.w;
}

// Expects a unit quaternion, as nothing here normalises it. A 90 degree turn about Y has y = w =
// 0.7071, so yy and wy are both 1: column 0 becomes (0, 0, -1) and column 2 becomes (1, 0, 0),
// turning +Z to +X.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r(0, 0) = 1.0f - (yy + zz);
    r(1, 0) = xy + wz;
    r(2, 0) = xz - wy;
    r(0, 1) = xy - wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(2, 1) = yz + wx;
    r(0, 2) = xz + wy;
    r(1, 2) = yz - wx;
    r(2, 2) = 1.0f - (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r;
    // Elements 12 to 14 are the top of the last column, which a point with w = 1 picks up and a
    // direction does not.
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r;
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int i = 0; i < 3; ++i) {
        // Scaling the columns of the rotation equals Rotate * Scale, so a point is scaled along
        // its local axes before it is turned. Scaling the rows instead would stretch along the
        // parent's axes.
        r.m[i] *= scale.x;
        r.m[4 + i] *= scale.y;
        r.m[8 + i] *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

bool Matrix4x4::Invert(Matrix4x4& result) const {
    // Cofactor expansion in double: world matrices of deep hierarchies and projection matrices
    // lose too much precision in float.
    double a[16];
    // Working from a copy means result may be this same matrix.
    for (int i = 0; i < 16; ++i) a[i] = m[i];
    double inv[16];
    // inv collects the adjugate, the transposed cofactors. The formulas hold for column-major
    // storage as well as row-major, because the inverse of a transpose is the transpose of the
    // inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column of the matrix, a[0] to a[3], reusing the cofactors already in
    // the first row of inv.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Zero is tested exactly, without a tolerance, because small scales give tiny but valid
    // determinants: a uniform scale of 0.001 has 1e-9. result has not been touched yet at this
    // point.
    if (det == 0.0 || !std::isfinite(det)) return false;
    double invDet = 1.0 / det;
    for (int i = 0; i < 16; ++i) result.m[i] = static_cast<float>(inv[i] * invDet);
    return true;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Invert leaves r alone when it fails, so this starting value is what callers get for a
    // singular matrix.
    Matrix4x4 r = zero;
    Invert(r);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

float Matrix4x4::determinant() const {
    auto e = [this](int row, int col) { return static_cast<double>((*this)(row, col)); };
    // Expansion by 2x2 minors of the top two and bottom two rows.
    double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    // Each minor of the top rows is paired with the bottom minor of the other two columns: s0 uses
    // columns 0 and 1, c5 uses 2 and 3.
    return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

bool Matrix4x4::isIdentity() const {
    return *this == identity;
}

namespace {

// Signed volume spanned by the columns; negative when they form a mirrored basis.
float Det3(Vector3 c0, Vector3 c1, Vector3 c2) {
    return Vector3::Dot(c0, Vector3::Cross(c1, c2));
}

}  // namespace

Vector3 Matrix4x4::lossyScale() const {
    Vector3 c0 = GetColumn(0).ToVector3(), c1 = GetColumn(1).ToVector3(), c2 = GetColumn(2).ToVector3();
    float sx = c0.magnitude();
    // Lengths lose the sign, and the matrix cannot tell which axis was flipped, so x takes it.
    // Scale (1, -1, 1) is reported as (-1, 1, 1), and rotation() supplies the matching half turn
    // about Z. Both methods must keep the same choice of axis.
    if (Det3(c0, c1, c2) < 0.0f) sx = -sx;
    return {sx, c1.magnitude(), c2.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    Vector3 c0 = GetColumn(0).ToVector3(), c1 = GetColumn(1).ToVector3(), c2 = GetColumn(2).ToVector3();
    // A mirrored matrix is a rotation times a negative x scale (see lossyScale).
    if (Det3(c0, c1, c2) < 0.0f) c0 = -c0;
    Vector3 f = c2;
    // A zero scale on one axis leaves no direction in its column, so it is rebuilt from the other
    // two. The limit is on the squared length, so it means a length of 1e-10.
    if (f.sqrMagnitude() < 1e-20f) f = Vector3::Cross(c0, c1);
    Vector3 up = c1;
    // Runs after the forward fallback because it needs a usable f.
    if (up.sqrMagnitude() < 1e-20f) up = Vector3::Cross(f, c0);
    // LookRotation normalises both vectors, so the scale need not be divided out first.
    return Quaternion::LookRotation(f, up);
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical angle: 90 degrees gives 1. Only x is divided by aspect, so
    // aspect is width over height.
    float f = 1.0f / Mathf::Tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    // Starting from zero rather than identity keeps r(3, 3) at 0, so that w is z alone.
    Matrix4x4 r = zero;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // z_ndc = (A z + B) / z with -1 at zNear and +1 at zFar; w_clip = +z (view looks down +Z).
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    // With zNear = 1 and zFar = 3, A is 2 and B is -3: z = 1 gives -1 and z = 3 gives (6 - 3) / 3
    // = 1. The two planes must differ, or the division is by zero.
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // The identity's bottom row stays, so w remains 1 and there is no perspective. For left = 0
    // and right = 800, x is scaled by 0.0025 and shifted by -1, taking 0 to -1 and 800 to 1.
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
    Quaternion q = Quaternion::LookRotation(target - eye, up);
    Vector3 axes[3] = {q * Vector3::right, q * Vector3::up, q * Vector3::forward};
    // The inverse of the camera's rigid transform: rows are its axes.
    Matrix4x4 r;
    for (int row = 0; row < 3; ++row) {
        r(row, 0) = axes[row].x;
        r(row, 1) = axes[row].y;
        r(row, 2) = axes[row].z;
        // Moves eye to the origin, measured along each camera axis. An eye at (0, 0, -10) facing
        // +Z gets 10 in the z row, so the world origin lands 10 units ahead.
        r(row, 3) = -Vector3::Dot(axes[row], eye);
    }
    return r;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    for (int row = 0; row < 4; ++row) {
        os << fmt::format("{:.5f}\t{:.5f}\t{:.5f}\t{:.5f}\n", m(row, 0), m(row, 1), m(row, 2), m(row, 3));
    }
    return os;
}

}  // namespace engine
