#pragma once
// A body simulated by the physics world, made of the colliders on its object and below it.
// Dynamic bodies write their pose to the transform after every step, and setting the
// transform teleports them; kinematic bodies follow their transform (or MovePosition).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class Collider;
class Joint;
class PhysicsSystem;

enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

class Rigidbody final : public Component {
    LS_COMPONENT(Rigidbody, Component)
public:
    float mass() const { return m_Mass; }
    void SetMass(float mass);
    float drag() const { return m_Drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return m_UseGravity; }
    void SetUseGravity(bool useGravity);
    // Switchable at any time; the body keeps its pose and starts from rest either way.
    bool isKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return m_Constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool detectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    CollisionDetectionMode collisionDetectionMode() const { return m_CollisionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    float maxAngularVelocity() const { return m_MaxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Ignored while kinematic (the body moves with its transform then).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body's pose is its transform's; setting it teleports the body and the transform.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Local to the transform, and in the world.
    Vector3 centerOfMass() const;
    Vector3 worldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: a
    // teleport.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void VisitFields(FieldVisitor& v) override;

    // Engine internals.
    void OnActivateInternal() override;
    void OnDeactivateInternal() override;
    void OnTransformParentChangedInternal() override;
    physics::BodyId idInternal() const { return m_Id; }
    bool registeredInternal() const { return bool(m_Id); }
    physics::BodyDesc DescInternal() const;

private:
    friend class PhysicsSystem;
    physics::PhysicsWorld* World() const;  // null while not in the world

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    bool m_DetectCollisions = true;
    RigidbodyConstraints m_Constraints = RigidbodyConstraints::None;
    CollisionDetectionMode m_CollisionMode = CollisionDetectionMode::Discrete;
    float m_MaxAngularVelocity = 7.0f;

    // Kept by the physics system while the body is in the world.
    physics::BodyId m_Id;
    uint64_t m_SyncedVersion = 0;
    bool m_HasMoveTarget = false;
    Vector3 m_MovePosition;
    Quaternion m_MoveRotation;
    int m_Index = -1;
    std::vector<Collider*> m_Colliders;
    size_t m_ReceiverComponents = SIZE_MAX;
    bool m_HasReceivers = false;
};

}  // namespace engine
