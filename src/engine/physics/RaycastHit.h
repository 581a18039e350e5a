#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One hit of a ray or sphere cast. The collider pointer is valid for the current frame.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    int triangleIndex = -1;  // triangle meshes only

    Rigidbody* rigidbody() const;
    // The hit rigid body's transform, or the collider's when it has none.
    Transform* transform() const;
};

}  // namespace engine
