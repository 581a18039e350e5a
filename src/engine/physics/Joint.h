#pragma once
// Joints hold the Rigidbody on their own object to connectedBody (or to the world when it is
// null). The connected side is anchored where it is when the joint is made, so a joint starts
// at rest. A joint whose force or torque exceeds its limit breaks and its component is
// destroyed; destroying the component releases the bodies.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

struct SoftJointLimit {
    float limit = 0.0f;  // degrees
    void VisitFields(FieldVisitor& v);
};

struct JointLimits {
    float min = 0.0f;  // degrees
    float max = 0.0f;
    void VisitFields(FieldVisitor& v);
};

class Joint : public Component {
    LS_COMPONENT(Joint, Component)
public:
    Rigidbody* connectedBody() const { return m_ConnectedBody.get(); }
    void SetConnectedBody(Rigidbody* body);
    float breakForce() const { return m_BreakForce; }
    void SetBreakForce(float force);
    float breakTorque() const { return m_BreakTorque; }
    void SetBreakTorque(float torque);
    bool enableCollision() const { return m_EnableCollision; }
    void SetEnableCollision(bool enable);
    // In the local space of the joint's object.
    Vector3 anchor() const { return m_Anchor; }
    void SetAnchor(const Vector3& anchor);
    Vector3 axis() const { return m_Axis; }
    void SetAxis(const Vector3& axis);

    void VisitFields(FieldVisitor& v) override;

    // Engine internals.
    void OnActivateInternal() override;
    void OnDeactivateInternal() override;
    void OnDestroyInternal() override;
    virtual physics::JointDesc DescInternal() const;
    bool boundInternal() const { return bool(m_Id); }

protected:
    // A changed setting applies by making the joint again from the current poses.
    void Rebuild();

private:
    friend class PhysicsSystem;
    Ref<Rigidbody> m_ConnectedBody;
    float m_BreakForce = std::numeric_limits<float>::infinity();
    float m_BreakTorque = std::numeric_limits<float>::infinity();
    bool m_EnableCollision = false;
    Vector3 m_Anchor;
    Vector3 m_Axis{1, 0, 0};

    physics::JointId m_Id;
    bool m_Registered = false;
    int m_Index = -1;
};

// Keeps the two bodies in their current relative pose.
class FixedJoint final : public Joint {
    LS_COMPONENT(FixedJoint, Joint)
public:
    physics::JointDesc DescInternal() const override;
};

// A ball joint with a twist limit about `axis` and two swing limits, for ragdoll limbs.
class CharacterJoint final : public Joint {
    LS_COMPONENT(CharacterJoint, Joint)
public:
    Vector3 swingAxis() const { return m_SwingAxis; }
    void SetSwingAxis(const Vector3& axis);
    SoftJointLimit lowTwistLimit() const { return m_LowTwist; }
    void SetLowTwistLimit(SoftJointLimit limit);
    SoftJointLimit highTwistLimit() const { return m_HighTwist; }
    void SetHighTwistLimit(SoftJointLimit limit);
    SoftJointLimit swing1Limit() const { return m_Swing1; }  // about swingAxis
    void SetSwing1Limit(SoftJointLimit limit);
    SoftJointLimit swing2Limit() const { return m_Swing2; }  // about the third axis
    void SetSwing2Limit(SoftJointLimit limit);

    void VisitFields(FieldVisitor& v) override;
    physics::JointDesc DescInternal() const override;

private:
    Vector3 m_SwingAxis{0, 1, 0};
    SoftJointLimit m_LowTwist{-20.0f};
    SoftJointLimit m_HighTwist{70.0f};
    SoftJointLimit m_Swing1{40.0f};
    SoftJointLimit m_Swing2{40.0f};
};

// Turns about `axis` only, optionally between limits.
class HingeJoint final : public Joint {
    LS_COMPONENT(HingeJoint, Joint)
public:
    bool useLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    JointLimits limits() const { return m_Limits; }
    void SetLimits(JointLimits limits);

    void VisitFields(FieldVisitor& v) override;
    physics::JointDesc DescInternal() const override;

private:
    bool m_UseLimits = false;
    JointLimits m_Limits;
};

}  // namespace engine
