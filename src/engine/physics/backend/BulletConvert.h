#pragma once
// The one place where engine values become Bullet values and back.
//
// Handedness: the engine shows its space left-handed (X right, Y up, Z forward into the
// screen) and Bullet is usually drawn right-handed, but both compute with the same component
// formulas: the ordinary cross product, Hamilton quaternions, rotation matrices from the same
// expressions (AngleAxis(90, up) * forward = right in both). Handedness is a matter of how the
// axes are drawn, not of the arithmetic, so the faithful mapping keeps every component: a
// point, a direction, a quaternion, an angular velocity or a torque means the same thing on
// both sides, and triangle winding (front faces for back-face culling) is preserved too.
// Mirroring Z here would be self-consistent only if every axial vector and every winding were
// flipped as well, and would buy nothing. The tests of this folder pin the agreement down:
// a ray along +Z hits a box placed at +Z, and a body spun about +Y by Bullet ends where the
// engine's AngleAxis says.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 ToEngine(const btVector3& v) {
    return Vector3{v.x(), v.y(), v.z()};
}

inline btQuaternion ToBt(const Quaternion& q) {
    btQuaternion r(q.x, q.y, q.z, q.w);
    // Authored or accumulated rotations drift from unit length; Bullet assumes unit ones.
    btScalar len2 = r.length2();
    if (len2 < btScalar(1e-12)) return btQuaternion::getIdentity();
    if (btFabs(len2 - 1) > btScalar(1e-6)) r /= btSqrt(len2);
    return r;
}
inline Quaternion ToEngine(const btQuaternion& q) {
    return Quaternion{q.x(), q.y(), q.z(), q.w()};
}

inline btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Pose ToEngine(const btTransform& t) {
    return Pose{ToEngine(t.getOrigin()), ToEngine(t.getRotation())};
}

}  // namespace engine::physics
