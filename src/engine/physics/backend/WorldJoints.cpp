// Joints: fixed, cone-twist (ragdoll limbs) and hinge, with break force.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/backend/BulletConvert.h"
#include "engine/physics/backend/WorldImpl.h"

namespace engine::physics {
namespace {

btScalar Radians(float degrees) {
    return btScalar(degrees) * SIMD_RADS_PER_DEG;
}

// Orthonormal frame with `primary` as its first axis and `secondary` (made perpendicular) as
// its second; the third follows.
void Frame(const Vector3& primary, const Vector3& secondary, btVector3& a, btVector3& s, btVector3& t) {
    a = ToBt(primary);
    // A primary axis of almost no length can't be normalized, so the frame falls back to X.
    if (a.length2() < btScalar(1e-12)) a = btVector3(1, 0, 0);
    a.normalize();
    s = ToBt(secondary);
    // Taking away the part of s that lies along a leaves the perpendicular rest: a = (1, 0, 0) and
    // s = (1, 1, 0) give (0, 1, 0). If s was zero or parallel to a, almost nothing is left and
    // btPlaneSpace1 supplies a perpendicular instead.
    s -= a * a.dot(s);
    if (s.length2() < btScalar(1e-10)) {
        btVector3 q;
        btPlaneSpace1(a, s, q);
    }
    s.normalize();
    t = a.cross(s);
}

btMatrix3x3 FromColumns(const btVector3& x, const btVector3& y, const btVector3& z) {
    // btMatrix3x3 takes its elements row by row, so the axes are interleaved here to end up as
    // columns.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Bullet puts a rigid body's origin at its centre of mass, so a body-space frame is shifted by com
// and keeps its axes: an anchor at (0, 2, 0) with com (0, 0.5, 0) becomes (0, 1.5, 0).
btTransform InComFrame(const btTransform& frame, const btVector3& com) {
    return btTransform(frame.getBasis(), frame.getOrigin() - com);
}

}  // namespace

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    m->FlushDirty();
    BodyRec* a = m->bodies.Get(desc.body);
    BodyRec* b = m->bodies.Get(desc.connected);
    // An empty connected id ties the body to the world, but one that no longer resolves is
    // refused, as is joining a body to itself. This comes before Emplace, so a refusal leaves no
    // record behind.
    if (!a || (desc.connected && !b) || desc.connected == desc.body) return {};

    JointId id = m->joints.Emplace();
    JointRec& j = *m->joints.Get(id);
    j.desc = desc;
    if (!b) j.desc.connected = {};
    btVector3 x, y, z;
    btMatrix3x3 basis;
    if (desc.type == JointType::Hinge) {
        // Bullet turns hinges about the frame's Z axis.
        Frame(desc.axis, desc.swingAxis, z, x, y);
        y = z.cross(x);
        basis = FromColumns(x, y, z);
    } else {
        Frame(desc.axis, desc.swingAxis, x, y, z);
        basis = FromColumns(x, y, z);
    }
    j.frameA = btTransform(basis, ToBt(desc.anchor));
    // Both frames describe the same place in the world, so the bodies' present poses become the
    // joint's rest pose.
    const btTransform world = a->Pose() * j.frameA;
    j.frameB = b ? b->Pose().inverse() * world : world;
    m->BuildJoint(j);
    a->joints.push_back(id);
    if (b) b->joints.push_back(id);
    return id;
}

// Serves for creation and for rebuilding: the stored frames stay free of com, so building again
// picks up a changed centre of mass.
void PhysicsWorld::Impl::BuildJoint(JointRec& j) {
    DropJointConstraint(j);
    BodyRec* a = bodies.Get(j.desc.body);
    BodyRec* b = bodies.Get(j.desc.connected);
    if (!a) return;
    btRigidBody& rbA = *a->rb;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    const btTransform fa = InComFrame(j.frameA, a->com);
    btTransform fb = b ? InComFrame(j.frameB, b->com) : j.frameB;
    const JointDesc& d = j.desc;
    switch (d.type) {
        case JointType::Fixed:
            j.constraint = std::make_unique<btFixedConstraint>(rbA, rbB, fa, fb);
            break;
        case JointType::ConeTwist: {
            // Bullet's twist limit is symmetric: turn B's frame to the middle of the range.
            const float low = std::min(d.lowTwist, d.highTwist), high = std::max(d.lowTwist, d.highTwist);
            // Limits of -20 and 70 give a middle of 25 and, in setLimit below, a half range of 45.
            const btScalar middle = Radians((low + high) * 0.5f);
            fb = fb * btTransform(btQuaternion(btVector3(1, 0, 0), middle));
            auto cone = std::make_unique<btConeTwistConstraint>(rbA, rbB, fa, fb);
            auto span = [](float degrees) { return Radians(std::clamp(std::fabs(degrees), 0.0f, 177.0f)); };
            // Bullet's first swing span turns about the frame's Z, the second about its Y.
            cone->setLimit(span(d.swing2), span(d.swing1),
                           Radians(std::clamp((high - low) * 0.5f, 0.0f, 177.0f)));
            j.constraint = std::move(cone);
            break;
        }
        case JointType::Hinge: {
            auto hinge = std::make_unique<btHingeConstraint>(rbA, rbB, fa, fb, false);
            // Swapped limits are put in order first. A hinge that gets no setLimit call turns
            // freely.
            if (d.useLimits) {
                const float low = std::clamp(std::min(d.minAngle, d.maxAngle), -180.0f, 180.0f);
                const float high = std::clamp(std::max(d.minAngle, d.maxAngle), -180.0f, 180.0f);
                hinge->setLimit(Radians(low), Radians(high));
            }
            j.constraint = std::move(hinge);
            break;
        }
    }
    // Each case above has to fill j.constraint, because it is used from here on without a check.
    j.constraint->setUserConstraintPtr(&j);
    // Step reapplies thresholds only when dt changes, so a newly built constraint needs its own
    // now.
    ApplyBreakThreshold(j, lastDt);
    world->addConstraint(j.constraint.get(), !d.enableCollision);
    rbA.activate(true);
    if (b) b->rb->activate(true);
}

void PhysicsWorld::Impl::ApplyBreakThreshold(JointRec& j, float dt) {
    if (!j.constraint) return;
    // Bullet compares the impulse of one step; the engine's limits are forces.
    const float limit = std::min(j.desc.breakForce, j.desc.breakTorque);
    // A constraint has a single threshold, so the lower limit decides: force 600 and torque 300 at
    // dt 0.02 give 6.
    if (std::isfinite(limit))
        j.constraint->setBreakingImpulseThreshold(btScalar(std::max(limit, 0.0f)) * dt);
    else
        j.constraint->setBreakingImpulseThreshold(SIMD_INFINITY);
    j.thresholdDt = dt;
}

void PhysicsWorld::Impl::DropJointConstraint(JointRec& j) {
    if (!j.constraint) return;
    // The world keeps a raw pointer, so it must let go before the constraint is destroyed.
    world->removeConstraint(j.constraint.get());
    j.constraint.reset();
}

void PhysicsWorld::Impl::ReleaseJointsOf(BodyRec& body) {
    // The loop erases ids from the lists of both bodies, this one included, so it walks a list
    // that was moved out.
    std::vector<JointId> ids = std::move(body.joints);
    body.joints.clear();
    for (JointId id : ids) {
        JointRec* j = joints.Get(id);
        if (!j) continue;
        DropJointConstraint(*j);
        for (BodyId other : {j->desc.body, j->desc.connected})
            if (BodyRec* o = bodies.Get(other)) std::erase(o->joints, id);
        releasedJoints.push_back(j->desc.user);
        joints.Erase(id);
    }
}

void PhysicsWorld::Impl::RebuildJointsOf(BodyRec& body) {
    for (JointId id : body.joints)
        if (JointRec* j = joints.Get(id)) BuildJoint(*j);
}

void PhysicsWorld::Impl::CheckBrokenJoints(float) {
    // Ids are gathered first so that no joint is erased while ForEach is still walking the pool.
    // Bullet disables a constraint once its impulse reaches the threshold, and that is the sign
    // looked for.
    std::vector<JointId> broken;
    joints.ForEach([&](JointId id, JointRec& j) {
        if (j.constraint && !j.constraint->isEnabled()) broken.push_back(id);
    });
    for (JointId id : broken) {
        JointRec* j = joints.Get(id);
        DropJointConstraint(*j);
        for (BodyId other : {j->desc.body, j->desc.connected})
            if (BodyRec* o = bodies.Get(other)) std::erase(o->joints, id);
        releasedJoints.push_back(j->desc.user);
        joints.Erase(id);
    }
}

void PhysicsWorld::DestroyJoint(JointId id) {
    JointRec* j = m->joints.Get(id);
    if (!j) return;
    m->DropJointConstraint(*j);
    for (BodyId other : {j->desc.body, j->desc.connected})
        if (BodyRec* o = m->bodies.Get(other)) {
            std::erase(o->joints, id);
            // A sleeping body that the joint was holding would otherwise stay where it is.
            o->rb->activate(true);
        }
    m->joints.Erase(id);
}

bool PhysicsWorld::IsAlive(JointId id) const {
    return m->joints.Get(id) != nullptr;
}

std::vector<void*> PhysicsWorld::TakeReleasedJoints() {
    std::vector<void*> out;
    // Swapping empties the stored list, so each released joint is handed out once. Joints ended
    // through DestroyJoint are not in it.
    out.swap(m->releasedJoints);
    return out;
}

}  // namespace engine::physics
