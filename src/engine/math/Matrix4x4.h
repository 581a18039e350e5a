#pragma once
// 4x4 float matrix, column-major (m[col * 4 + row]) so data() uploads to GL as is. Points are
// column vectors: (A * B) * p applies B first.
//
// Projection helpers take the engine's left-handed view space (camera at the origin looking
// down +Z, +Y up) to OpenGL clip space, where z runs from -1 at the near plane to +1 at the far
// plane.
#include <iosfwd>

#include <fmt/ostream.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    // Default-constructed matrices are the identity.
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr const float* data() const { return m; }
    constexpr float* data() { return m; }

    constexpr Vector4 GetColumn(int col) const {
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    constexpr void SetColumn(int col, Vector4 v) {
        m[col * 4] = v.x;
        m[col * 4 + 1] = v.y;
        m[col * 4 + 2] = v.z;
        m[col * 4 + 3] = v.w;
    }
    constexpr void SetRow(int row, Vector4 v) {
        m[row] = v.x;
        m[4 + row] = v.y;
        m[8 + row] = v.z;
        m[12 + row] = v.w;
    }

    // Full transform with perspective divide (skipped when w comes out 0).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform of a point: ignores the bottom row.
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction: rotation and scale only, no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale) {
        *this = TRS(position, rotation, scale);
    }
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);

    // General inverse; the zero matrix when the matrix is singular (use Invert to find out).
    Matrix4x4 inverse() const;
    // Writes the inverse and returns true, or leaves result alone and returns false when singular.
    bool Invert(Matrix4x4& result) const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;

    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation and scale of a TRS matrix: TRS(GetPosition(), rotation(), lossyScale()) rebuilds
    // it. A mirroring matrix reports a negative x scale. With skew both are best effort: the
    // rotation keeps the forward column and the up column's plane.
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    // fovY in degrees; left-handed view space to OpenGL clip space.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World-to-camera matrix of a camera at eye looking at target (view space looks down +Z).
    static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up = Vector3{0.0f, 1.0f, 0.0f});

    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{{0.0f}};

// Every element within eps.
bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);

// Four rows, "r0c0\tr0c1\tr0c2\tr0c3\n..." with 5 decimals.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace engine

template <>
struct fmt::formatter<engine::Matrix4x4> : fmt::ostream_formatter {};
