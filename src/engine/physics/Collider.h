#pragma once
// Base of the collider components. A collider joins the physics world while it is enabled on
// an active object; it belongs to the nearest Rigidbody on its object or above it (colliders
// on children of a rigid body form one compound body), or is static without one.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Collider : public Behaviour {
    LS_COMPONENT(Collider, Behaviour)
public:
    bool isTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);

    // The rigid body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const { return m_Body; }
    // World-space bounds; empty (at the object) while the collider is not in the world.
    Bounds bounds() const;
    // The point of this collider nearest to `position`; `position` itself inside the collider
    // or while the collider is not in the world.
    Vector3 ClosestPoint(const Vector3& position) const;
    Vector3 ClosestPointOnBounds(const Vector3& position) const;
    // A ray against this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void VisitFields(FieldVisitor& v) override;

    // Engine internals.
    // The shape in the object's local space; spans point into buffers of the collider.
    virtual physics::ShapeDesc ShapeDescInternal() = 0;
    // True when the shape's source changed in place since the last build (an edited mesh).
    virtual bool ShapeOutdatedInternal() const { return false; }
    physics::ColliderId idInternal() const { return m_Id; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    // Setters of the shape call this; the world gets the new shape at once.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    bool m_IsTrigger = false;

    // Kept by the physics system while the collider is in the world.
    physics::ColliderId m_Id;
    Rigidbody* m_Body = nullptr;
    uint64_t m_SyncedVersion = 0;
    Vector3 m_Scale{1, 1, 1};
    int m_Layer = 0;
    int m_Index = -1;  // in the system's list
    // The behaviours that hear this collider's callbacks (on its object and its body's), as of
    // the components stamps of those objects (0: not gathered yet).
    std::vector<Ref<Behaviour>> m_Receivers;
    uint64_t m_ReceiversStamp = 0;
    uint64_t m_BodyReceiversStamp = 0;
    bool m_HasReceivers = false;
    bool m_PendingAttach = false;
};

}  // namespace engine
