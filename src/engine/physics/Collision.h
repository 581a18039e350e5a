#pragma once
// What a behaviour learns about a collision. The pointers are valid during the callback.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // points from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;  // negative while penetrating
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its rigid body, if any
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;      // of the other rigid body, or of the collider without one
    std::vector<ContactPoint> contacts;  // empty for Exit
    // Velocity of the other body relative to this one, from before the step resolved the contact.
    Vector3 relativeVelocity;
    Vector3 impulse;  // total impulse applied to this side during the step

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
