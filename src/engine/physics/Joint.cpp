/*
 * Stores the settings of joints and turns them into a physics::JointDesc for the physics system.
 * Setters store their value and call Rebuild, which has an effect only while the joint is
 * registered. Activation registers the joint; deactivation and destruction unregister it.
 * Joint::DescInternal fills the common part, and each derived class calls it first and then adds
 * its type and limits.
 */
#include "engine/physics/Joint.h"

#include <cfloat>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {
namespace {

// JSON has no infinity: "unbreakable" is written as the largest float and read back as it.
void LimitField(FieldVisitor& v, std::string_view name, float& value) {
    // Works on a copy, so writing an unbreakable joint leaves the infinity in value unchanged.
    float stored = std::isinf(value) ? FLT_MAX : value;
    v.Field(name, stored);
    if (!v.reading()) return;
    // Written as a negated test to refuse NaN too, which fails every comparison. The old value
    // then stays.
    if (!(stored >= 0.0f)) {
        v.context().ReportField(name, "must not be negative");
        return;
    }
    // Undoes the replacement above: 250 stays 250, while the largest float becomes infinity again.
    value = stored >= FLT_MAX ? std::numeric_limits<float>::infinity() : stored;
}

}  // namespace

void SoftJointLimit::VisitFields(FieldVisitor& v) {
    v.Field("limit", limit);
}

void JointLimits::VisitFields(FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
}

void Joint::Rebuild() {
    // Setters may be called before activation; the new value then just waits in its member.
    if (PhysicsSystem* s = PhysicsSystem::Instance(); s && m_Registered) s->RebuildJoint(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    m_ConnectedBody = body;
    Rebuild();
}

void Joint::SetBreakForce(float force) {
    // NaN and negative forces become 0 here, so -5 is stored as 0, whereas LimitField reports such
    // a value and keeps the old one. Infinity passes through.
    m_BreakForce = std::isnan(force) || force < 0.0f ? 0.0f : force;
    Rebuild();
}

void Joint::SetBreakTorque(float torque) {
    m_BreakTorque = std::isnan(torque) || torque < 0.0f ? 0.0f : torque;
    Rebuild();
}

void Joint::SetEnableCollision(bool enable) {
    m_EnableCollision = enable;
    Rebuild();
}

void Joint::SetAnchor(const Vector3& anchor) {
    m_Anchor = anchor;
    Rebuild();
}

void Joint::SetAxis(const Vector3& axis) {
    m_Axis = axis;
    Rebuild();
}

physics::JointDesc Joint::DescInternal() const {
    physics::JointDesc d;
    // The anchor is scaled with the object: (0, 1, 0) under a scale of (2, 3, 2) becomes (0, 3,
    // 0). The axis only gives a direction and is passed unscaled.
    d.anchor = Vector3::Scale(m_Anchor, transform()->lossyScale());
    d.axis = m_Axis;
    d.breakForce = m_BreakForce;
    d.breakTorque = m_BreakTorque;
    d.enableCollision = m_EnableCollision;
    // Leads from the physics joint back to this component. It is a raw pointer, so the joint must
    // be unregistered before the component goes away.
    d.user = const_cast<Joint*>(this);
    return d;
}

void Joint::OnActivateInternal() {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->Register(this);
}

void Joint::OnDeactivateInternal() {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->Unregister(this);
}

// The description handed out holds a pointer to this joint, which must not outlive it.
void Joint::OnDestroyInternal() {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->Unregister(this);
}

void Joint::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("connectedBody", m_ConnectedBody);
    LimitField(v, "breakForce", m_BreakForce);
    LimitField(v, "breakTorque", m_BreakTorque);
    v.Field("enableCollision", m_EnableCollision);
    v.Field("anchor", m_Anchor);
    v.Field("axis", m_Axis);
    // The fields are read straight into the members, past the setters, so one rebuild here stands
    // in for theirs.
    if (v.reading()) Rebuild();
}

physics::JointDesc FixedJoint::DescInternal() const {
    physics::JointDesc d = Joint::DescInternal();
    d.type = physics::JointType::Fixed;
    return d;
}

void CharacterJoint::SetSwingAxis(const Vector3& axis) {
    m_SwingAxis = axis;
    Rebuild();
}

void CharacterJoint::SetLowTwistLimit(SoftJointLimit limit) {
    m_LowTwist = limit;
    Rebuild();
}

void CharacterJoint::SetHighTwistLimit(SoftJointLimit limit) {
    m_HighTwist = limit;
    Rebuild();
}

void CharacterJoint::SetSwing1Limit(SoftJointLimit limit) {
    m_Swing1 = limit;
    Rebuild();
}

void CharacterJoint::SetSwing2Limit(SoftJointLimit limit) {
    m_Swing2 = limit;
    Rebuild();
}

void CharacterJoint::VisitFields(FieldVisitor& v) {
    Joint::VisitFields(v);
    v.Field("swingAxis", m_SwingAxis);
    v.Field("lowTwistLimit", m_LowTwist);
    v.Field("highTwistLimit", m_HighTwist);
    v.Field("swing1Limit", m_Swing1);
    v.Field("swing2Limit", m_Swing2);
    // Joint::VisitFields has already rebuilt, but before the swing and twist fields were read, so
    // a registered joint needs this second rebuild.
    if (v.reading()) Rebuild();
}

physics::JointDesc CharacterJoint::DescInternal() const {
    // The base call comes first because it returns a whole new description; the lines below only
    // add to it.
    physics::JointDesc d = Joint::DescInternal();
    d.type = physics::JointType::ConeTwist;
    d.swingAxis = m_SwingAxis;
    d.lowTwist = m_LowTwist.limit;
    d.highTwist = m_HighTwist.limit;
    d.swing1 = m_Swing1.limit;
    d.swing2 = m_Swing2.limit;
    return d;
}

void HingeJoint::SetUseLimits(bool use) {
    m_UseLimits = use;
    Rebuild();
}

void HingeJoint::SetLimits(JointLimits limits) {
    m_Limits = limits;
    Rebuild();
}

void HingeJoint::VisitFields(FieldVisitor& v) {
    Joint::VisitFields(v);
    v.Field("useLimits", m_UseLimits);
    v.Field("limits", m_Limits);
    // Rebuilds again for the limits, which were read after the base class had done its own
    // rebuild.
    if (v.reading()) Rebuild();
}

physics::JointDesc HingeJoint::DescInternal() const {
    physics::JointDesc d = Joint::DescInternal();
    d.type = physics::JointType::Hinge;
    // The angles are passed even when limits are off, and the flag tells whether they count.
    // Switching limits off and on again keeps the stored angles.
    d.useLimits = m_UseLimits;
    d.minAngle = m_Limits.min;
    d.maxAngle = m_Limits.max;
    // A hinge needs a second axis only to measure its angle from.
    d.swingAxis = Vector3::AnyPerpendicular(axis());
    return d;
}

}  // namespace engine
