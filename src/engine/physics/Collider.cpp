/*
 * Ties a collider component to the physics system: enabling registers it, disabling unregisters
 * it, and changes in between are passed on. A set m_Id marks a collider that is in the world, so
 * queries and refreshes test it together with the system's instance. Queries call SyncTransforms
 * before they ask the world, so that moved objects are taken into account.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

// The body's transform goes first, so a hit on a child collider of a compound body yields the
// transform of the body, not of the child.
Transform* RaycastHit::transform() const {
    if (Rigidbody* b = rigidbody()) return b->transform();
    return collider ? collider->transform() : nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
    // Out of the world the flag is only stored; an unchanged flag costs no refresh.
    if (m_IsTrigger == trigger) return;
    m_IsTrigger = trigger;
    if (PhysicsSystem* s = PhysicsSystem::Instance(); s && m_Id) s->RefreshTrigger(this);
}

void Collider::ShapeChanged() {
    if (PhysicsSystem* s = PhysicsSystem::Instance(); s && m_Id) s->RefreshShape(this);
}

Bounds Collider::bounds() const {
    PhysicsSystem* s = PhysicsSystem::Instance();
    if (!s || !m_Id) return Bounds(transform()->position(), Vector3{});
    s->SyncTransforms();
    return s->world().GetColliderBounds(m_Id);
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    PhysicsSystem* s = PhysicsSystem::Instance();
    if (!s || !m_Id) return position;
    s->SyncTransforms();
    return s->world().ClosestPoint(m_Id, position);
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const {
    return bounds().ClosestPoint(position);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    PhysicsSystem* s = PhysicsSystem::Instance();
    if (!s || !m_Id) return false;
    s->SyncTransforms();
    std::vector<physics::RayHit> hits;
    // Collects the hits on all colliders and filters them below, because a nearest-hit query would
    // miss this collider behind another one. The cost therefore depends on what else the ray
    // meets.
    s->world().RaycastAll(ray.origin, ray.direction, maxDistance, {}, hits);
    for (const physics::RayHit& h : hits) {
        if (!(h.collider == m_Id)) continue;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.distance = h.distance;
        hit.triangleIndex = h.triangleIndex;
        // The hit holds a non-const pointer, while this query is const. On a miss, hit is left
        // untouched.
        hit.collider = const_cast<Collider*>(this);
        return true;
    }
    return false;
}

void Collider::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->Register(this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->Unregister(this);
}

void Collider::OnTransformParentChanged() {
    // Under a new parent the nearest Rigidbody may be another one, or none.
    if (PhysicsSystem* s = PhysicsSystem::Instance(); s && m_Id) s->Reattach(this);
}

void Collider::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    bool on = enabled();
    v.Field("enabled", on);
    if (v.reading()) SetEnabled(on);
    bool trigger = m_IsTrigger;
    v.Field("isTrigger", trigger);
    // Uses the setter, not the member, so that a collider already in the world updates it there
    // too.
    if (v.reading()) SetIsTrigger(trigger);
}

}  // namespace engine
