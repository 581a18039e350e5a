#pragma once
// A camera's projection and its conversions between world, viewport and screen points, as plain
// math (no GPU, no scene): Camera forwards to it, and tests check it against the matrices the
// renderer draws with.
//
// Screen points are pixels with the origin at the bottom-left of the screen, as mouse and touch
// positions are; viewport points run from (0, 0) at the bottom-left of the camera's rectangle to
// (1, 1) at its top-right. The z of a screen or viewport point is the distance in front of the
// camera, in world units.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

struct CameraProjection {
    Vector3 position;
    Quaternion rotation;
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Rect pixelRect{0, 0, 540, 960};

    float aspect() const { return pixelRect.height > 0 ? pixelRect.width / pixelRect.height : 1.0f; }
    Vector3 forward() const { return rotation * Vector3::forward; }

    // Left-handed view space: the camera at the origin looking down +Z.
    Matrix4x4 worldToCamera() const;
    Matrix4x4 cameraToWorld() const;
    // View space to GL clip space.
    Matrix4x4 projection() const;
    Matrix4x4 viewProjection() const { return projection() * worldToCamera(); }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const {
        return ViewportToScreenPoint(WorldToViewportPoint(world));
    }
    Vector3 ScreenToWorldPoint(Vector3 screen) const {
        return ViewportToWorldPoint(ScreenToViewportPoint(screen));
    }
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }
};

// The six planes of a view-projection's frustum, normals pointing inwards.
struct Frustum {
    Vector4 planes[6];
    Vector3 absNormals[6];  // |planes[i].xyz|, for the boxes' reach
    static Frustum FromViewProjection(const Matrix4x4& viewProjection);
    // False only when the box is surely outside.
    bool Intersects(const Vector3& center, const Vector3& extents) const;
};

}  // namespace engine
