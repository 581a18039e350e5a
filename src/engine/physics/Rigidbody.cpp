/*
 * The component side of a rigid body: its settings live in members, and each setter also passes
 * them on to the physics world while the body is registered there. Activation registers the
 * component with PhysicsSystem and deactivation unregisters it; DescInternal describes the body
 * from the members, so settings made outside the world are not lost. Velocities and forces are not
 * kept here, so setting them without a world body has no effect. Calls that depend on the current
 * pose run SyncTransforms first, because a transform may have moved since the world last saw it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {
namespace {

// A frozen axis gets factor 0 and a free one 1: FreezePositionY alone gives (1, 0, 1).
Vector3 LinearFactor(RigidbodyConstraints c) {
    return {HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

Vector3 AngularFactor(RigidbodyConstraints c) {
    return {HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// False if a component is NaN or infinite. The setters and force calls use it to keep such values
// from reaching the simulation.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Null when no system is installed or this body has no id in the world, so callers need just this
// one test before using m_Id.
physics::PhysicsWorld* Rigidbody::World() const {
    PhysicsSystem* s = PhysicsSystem::Instance();
    return s && m_Id ? &s->world() : nullptr;
}

// Must cover every setting that has a setter here, since values set while the body had no id reach
// the world only through this description.
physics::BodyDesc Rigidbody::DescInternal() const {
    physics::BodyDesc d;
    d.pose = {transform()->position(), transform()->rotation()};
    d.type = m_IsKinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
    d.mass = m_Mass;
    d.drag = m_Drag;
    d.angularDrag = m_AngularDrag;
    d.useGravity = m_UseGravity;
    d.detectCollisions = m_DetectCollisions;
    d.continuous = m_CollisionMode == CollisionDetectionMode::Continuous;
    d.maxAngularVelocity = m_MaxAngularVelocity;
    d.linearFactor = LinearFactor(m_Constraints);
    d.angularFactor = AngularFactor(m_Constraints);
    // The world hands this pointer back as a plain void*, so the const of this method has to be
    // cast away.
    d.user = const_cast<Rigidbody*>(this);
    return d;
}

void Rigidbody::SetMass(float mass) {
    // Written as !(mass > 0) so that NaN fails as well; infinity needs the second test. A rejected
    // mass leaves the old one in force.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Debug::LogErrorFormat("Rigidbody on '{}': mass must be positive, not {}", gameObject()->name(), mass);
        return;
    }
    m_Mass = mass;
    if (auto* w = World()) w->SetMass(m_Id, mass);
}

void Rigidbody::SetDrag(float drag) {
    m_Drag = std::max(drag, 0.0f);
    // The world takes both drags in one call, so the unchanged one is passed along with the new
    // one.
    if (auto* w = World()) w->SetDrag(m_Id, m_Drag, m_AngularDrag);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    m_AngularDrag = std::max(angularDrag, 0.0f);
    if (auto* w = World()) w->SetDrag(m_Id, m_Drag, m_AngularDrag);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    m_UseGravity = useGravity;
    if (auto* w = World()) w->SetUseGravity(m_Id, useGravity);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // SetBodyType zeroes the velocities, so a call that changes nothing must end before it gets
    // there.
    if (m_IsKinematic == kinematic) return;
    m_IsKinematic = kinematic;
    if (PhysicsSystem* s = PhysicsSystem::Instance(); s && m_Id) {
        // The pose to keep is the transform's (a kinematic body may have been moved by it this
        // frame).
        s->SyncTransforms();
        // A target left from MovePosition or MoveRotation belongs to the old kinematic state; if
        // it stayed set, a later move would combine with its stale half.
        m_HasMoveTarget = false;
        s->world().SetBodyType(m_Id, kinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_Constraints = constraints;
    if (auto* w = World()) w->SetFactors(m_Id, LinearFactor(constraints), AngularFactor(constraints));
}

void Rigidbody::SetDetectCollisions(bool detect) {
    m_DetectCollisions = detect;
    if (auto* w = World()) w->SetDetectCollisions(m_Id, detect);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    m_CollisionMode = mode;
    if (auto* w = World()) w->SetContinuous(m_Id, mode == CollisionDetectionMode::Continuous);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    m_MaxAngularVelocity = std::max(radiansPerSecond, 0.0f);
    if (auto* w = World()) w->SetMaxAngularVelocity(m_Id, m_MaxAngularVelocity);
}

Vector3 Rigidbody::velocity() const {
    auto* w = World();
    return w ? w->GetVelocity(m_Id) : Vector3{};
}

// Without a world body the value is dropped, not remembered for a later activation.
void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) {
        Debug::LogErrorFormat("Rigidbody on '{}': velocity {} is not finite", gameObject()->name(), v);
        return;
    }
    if (auto* w = World()) w->SetVelocity(m_Id, v);
}

Vector3 Rigidbody::angularVelocity() const {
    auto* w = World();
    return w ? w->GetAngularVelocity(m_Id) : Vector3{};
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
    if (!Finite(v)) {
        Debug::LogErrorFormat("Rigidbody on '{}': angular velocity {} is not finite", gameObject()->name(),
                              v);
        return;
    }
    if (auto* w = World()) w->SetAngularVelocity(m_Id, v);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    auto* w = World();
    return w ? w->GetPointVelocity(m_Id, worldPoint) : Vector3{};
}

// Position and rotation are read from and written to the transform, not the world; the world
// learns of a change at the next sync.
Vector3 Rigidbody::position() const {
    return transform()->position();
}
void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}
void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
}

Vector3 Rigidbody::centerOfMass() const {
    PhysicsSystem* s = PhysicsSystem::Instance();
    if (!s || !m_Id) return {};
    s->SyncTransforms();
    return s->world().GetCenterOfMass(m_Id);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    PhysicsSystem* s = PhysicsSystem::Instance();
    // Without a world body there is no mass centre to ask for, so the transform's position stands
    // in.
    if (!s || !m_Id) return transform()->position();
    s->SyncTransforms();
    return s->world().GetWorldCenterOfMass(m_Id);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) {
        Debug::LogErrorFormat("Rigidbody on '{}': force {} is not finite", gameObject()->name(), force);
        return;
    }
    if (auto* w = World()) w->AddForce(m_Id, force, mode);
}

// Turns the local direction into a world one and leaves the finite check to AddForce.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Debug::LogErrorFormat("Rigidbody on '{}': torque {} is not finite", gameObject()->name(), torque);
        return;
    }
    if (auto* w = World()) w->AddTorque(m_Id, torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform()->TransformDirection(torque), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Finite(force) || !Finite(position)) {
        Debug::LogErrorFormat("Rigidbody on '{}': force {} at {} is not finite", gameObject()->name(), force,
                              position);
        return;
    }
    PhysicsSystem* s = PhysicsSystem::Instance();
    if (!s || !m_Id) return;
    // The torque depends on where the point lies relative to the body, so the world needs the
    // current pose before the force is applied.
    s->SyncTransforms();
    s->world().AddForceAtPosition(m_Id, force, position, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    // Checked before anything is passed on, so one bad argument drops the whole push.
    if (!std::isfinite(explosionForce) || !Finite(explosionPosition) || !std::isfinite(explosionRadius) ||
        !std::isfinite(upwardsModifier)) {
        Debug::LogErrorFormat("Rigidbody on '{}': explosion arguments are not finite", gameObject()->name());
        return;
    }
    PhysicsSystem* s = PhysicsSystem::Instance();
    if (!s || !m_Id) return;
    s->SyncTransforms();
    s->world().AddExplosionForce(m_Id, explosionForce, explosionPosition, explosionRadius, upwardsModifier,
                                 mode);
}

// A kinematic body in the world gets a target to travel to during the next step, which gives it a
// velocity; in all other cases the transform simply jumps.
void Rigidbody::MovePosition(const Vector3& position) {
    PhysicsSystem* s = PhysicsSystem::Instance();
    if (!m_IsKinematic || !s || !m_Id) {
        transform()->SetPosition(position);
        return;
    }
    // Pushes earlier transform changes first, so that the move starts from the current pose and
    // the target is set after them.
    s->SyncTransforms();
    // The world takes a whole pose, so the first move call fills the other half from the
    // transform. A later MoveRotation then finds the flag set and keeps m_MovePosition: moving to
    // (1, 0, 0) and then turning 90 degrees yields one target with both.
    if (!m_HasMoveTarget) m_MoveRotation = transform()->rotation();
    m_HasMoveTarget = true;
    m_MovePosition = position;
    s->world().SetBodyPose(m_Id, {m_MovePosition, m_MoveRotation}, false);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    PhysicsSystem* s = PhysicsSystem::Instance();
    if (!m_IsKinematic || !s || !m_Id) {
        transform()->SetRotation(rotation);
        return;
    }
    s->SyncTransforms();
    // The mirror of MovePosition: only the first call takes the position from the transform, so a
    // position target already set survives.
    if (!m_HasMoveTarget) m_MovePosition = transform()->position();
    m_HasMoveTarget = true;
    m_MoveRotation = rotation;
    s->world().SetBodyPose(m_Id, {m_MovePosition, m_MoveRotation}, false);
}

bool Rigidbody::IsSleeping() const {
    auto* w = World();
    return w && w->IsSleeping(m_Id);
}

void Rigidbody::Sleep() {
    if (auto* w = World()) w->Sleep(m_Id);
}

void Rigidbody::WakeUp() {
    if (auto* w = World()) w->WakeUp(m_Id);
}

void Rigidbody::OnActivateInternal() {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->Register(this);
}

void Rigidbody::OnDeactivateInternal() {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->Unregister(this);
}

void Rigidbody::OnTransformParentChangedInternal() {
    // A body moved under another body keeps its own colliders; colliders between the two that
    // belonged to neither are sorted out again.
    if (PhysicsSystem* s = PhysicsSystem::Instance(); s && m_Id) s->ReattachBelow(gameObject());
}

// Serves reading and writing. The visitor works on copies, so that values read go through the
// setters, which check them and pass them on to the world, instead of overwriting the members
// directly.
void Rigidbody::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    float mass = m_Mass, drag = m_Drag, angularDrag = m_AngularDrag;
    bool useGravity = m_UseGravity, kinematic = m_IsKinematic;
    RigidbodyConstraints constraints = m_Constraints;
    CollisionDetectionMode mode = m_CollisionMode;
    v.Field("mass", mass);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", kinematic);
    v.Field("constraints", constraints);
    v.Field("collisionDetectionMode", mode);
    if (!v.reading()) return;
    // Tested here so that a bad mass is reported against its field instead of by SetMass's log. A
    // mass of 0 or NaN keeps the current value.
    if (mass > 0.0f && std::isfinite(mass))
        SetMass(mass);
    else if (mass != m_Mass)
        v.context().ReportField("mass", "must be a positive number");
    SetDrag(drag);
    SetAngularDrag(angularDrag);
    SetUseGravity(useGravity);
    SetIsKinematic(kinematic);
    // 126 is 2 + 4 + 8 + 16 + 32 + 64, so a bit outside these six is reported: 130 still has 128
    // left after the mask. The known flags in the value are kept.
    if ((static_cast<uint32_t>(constraints) & ~126u) != 0) {
        v.context().ReportField("constraints", "unknown freeze flags");
        constraints = constraints & RigidbodyConstraints::FreezeAll;
    }
    SetConstraints(constraints);
    // The enum is read from data and may hold some other number; the current mode is kept then.
    if (mode != CollisionDetectionMode::Discrete && mode != CollisionDetectionMode::Continuous) {
        v.context().ReportField("collisionDetectionMode", "must be 0 (discrete) or 1 (continuous)");
        mode = m_CollisionMode;
    }
    SetCollisionDetectionMode(mode);
}

}  // namespace engine
