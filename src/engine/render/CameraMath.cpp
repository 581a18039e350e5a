/*
 * Converts points between world, viewport and screen space for one camera, and tests boxes against
 * the view volume. Points go through camera-local space in the middle: the inverse rotation brings
 * a world point there, and scaling by the view's half extents gives viewport coordinates. Rays
 * reuse the viewport-to-world path at the near distance. The frustum part takes a combined matrix
 * apart into planes once, so that many boxes can then be tested cheaply.
 */
#include "engine/render/CameraMath.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Keeps conversions finite for points in the camera plane.
float SafeDepth(float z) {
    // The sign is kept, so a point just behind the camera stays behind it: 0 becomes 1e-6 and
    // -1e-7 becomes -1e-6.
    constexpr float kMin = 1e-6f;
    if (z >= 0 && z < kMin) return kMin;
    if (z < 0 && z > -kMin) return -kMin;
    return z;
}
}  // namespace

Matrix4x4 CameraProjection::worldToCamera() const {
    // Translation applies first, then the inverse rotation. This undoes cameraToWorld, whose scale
    // is one and so needs no undoing.
    return Matrix4x4::Rotate(Quaternion::Inverse(rotation)) * Matrix4x4::Translate(-position);
}

Matrix4x4 CameraProjection::cameraToWorld() const {
    return Matrix4x4::TRS(position, rotation, Vector3::one);
}

Matrix4x4 CameraProjection::projection() const {
    const float a = aspect();
    if (orthographic) {
        // With size 5 and a 540 by 960 rectangle the aspect is 0.5625, so x spans -2.8125 to
        // 2.8125 and y spans -5 to 5.
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                orthographicSize, nearClip, farClip);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClip, farClip);
}

Vector3 CameraProjection::WorldToViewportPoint(Vector3 world) const {
    const Vector3 v = Quaternion::Inverse(rotation) * (world - position);
    float nx, ny;
    if (orthographic) {
        nx = v.x / (orthographicSize * aspect());
        ny = v.y / orthographicSize;
    } else {
        // Half the view's height at distance one. At 60 degrees it is about 0.577, so a point 10
        // ahead and 5.77 up gets ny = 1, the top edge.
        const float t = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        const float z = SafeDepth(v.z);
        nx = v.x / (z * t * aspect());
        ny = v.y / (z * t);
    }
    // The depth goes out unclamped, so ViewportToWorldPoint can use it to undo this; it is
    // negative behind the camera.
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, v.z};
}

Vector3 CameraProjection::ViewportToWorldPoint(Vector3 vp) const {
    const float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    Vector3 v;
    if (orthographic) {
        v = {nx * orthographicSize * aspect(), ny * orthographicSize, vp.z};
    } else {
        const float t = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        // In perspective a depth of 0 gives the camera's position whatever x and y are.
        v = {nx * vp.z * t * aspect(), ny * vp.z * t, vp.z};
    }
    return position + rotation * v;
}

Vector3 CameraProjection::ScreenToViewportPoint(Vector3 s) const {
    // An empty rectangle divides by one instead of zero, which keeps the result finite.
    const float w = pixelRect.width != 0 ? pixelRect.width : 1.0f;
    const float h = pixelRect.height != 0 ? pixelRect.height : 1.0f;
    return {(s.x - pixelRect.x) / w, (s.y - pixelRect.y) / h, s.z};
}

Vector3 CameraProjection::ViewportToScreenPoint(Vector3 v) const {
    return {pixelRect.x + v.x * pixelRect.width, pixelRect.y + v.y * pixelRect.height, v.z};
}

Ray CameraProjection::ViewportPointToRay(Vector3 vp) const {
    const Vector3 origin = ViewportToWorldPoint({vp.x, vp.y, nearClip});
    if (orthographic) return Ray(origin, forward());
    // A near distance of 0 puts the origin on the camera and leaves no direction, hence the
    // fallback to forward.
    const Vector3 dir = origin - position;
    return Ray(origin, dir.sqrMagnitude() > 0 ? dir : forward());
}

Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
    // Rows of the matrix combine into the clip planes (-w <= x, y, z <= w).
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    Frustum f;
    // For a point p, r3 + r0 gives w + x, which is negative beyond the left side. The order is
    // left, right, bottom, top, near, far. The planes stay unnormalised, since Intersects needs
    // just the sign of a sum whose terms scale alike.
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (int i = 0; i < 6; ++i)
        f.absNormals[i] = {Mathf::Abs(f.planes[i].x), Mathf::Abs(f.planes[i].y), Mathf::Abs(f.planes[i].z)};
    return f;
}

bool Frustum::Intersects(const Vector3& c, const Vector3& e) const {
    for (int i = 0; i < 6; ++i) {
        const Vector4& p = planes[i];
        const Vector3& a = absNormals[i];
        // d places the centre and r is the box's furthest reach along the normal. For the plane x
        // >= 0, a centre at -3 with extent 2 gives -3 + 2 = -1, so the box is wholly outside. A
        // box near a corner can pass all six tests and still be outside.
        const float d = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
        const float r = a.x * e.x + a.y * e.y + a.z * e.z;
        if (d + r < 0) return false;
    }
    return true;
}

}  // namespace engine
