/*
 * Bounds how far one shape may have come towards another since the pair was last tested. Record
 * stores b's pose in a's frame, both shapes' local bounds and b's reach; Since hands these and the
 * present pose to Displacement and gives the result back while the bounds are unchanged.
 */
#include "engine/physics/backend/PairMotion.h"

namespace engine::physics {
namespace {

void LocalBounds(const btCollisionShape& shape, btVector3 (&bounds)[2]) {
    shape.getAabb(btTransform::getIdentity(), bounds[0], bounds[1]);
}

btTransform Relative(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    return a.getWorldTransform().inverseTimes(b.getWorldTransform());
}

}  // namespace

void PairMotion::Record(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    m_Recorded = true;
    m_Relative = Relative(a, b);
    LocalBounds(*a.getCollisionShape(), m_BoundsA);
    LocalBounds(*b.getCollisionShape(), m_BoundsB);
    // The farthest corner of b's box, seen from its origin: bounds (-1, -2, 0) to (3, 1, 1) give
    // (3, 2, 1), a reach of about 3.74.
    btVector3 far = m_BoundsB[0].absolute();
    far.setMax(m_BoundsB[1].absolute());
    m_ReachB = far.length();
}

btScalar PairMotion::Since(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) const {
    if (!m_Recorded) return BT_LARGE_FLOAT;
    const btScalar moved = Displacement(m_Relative, Relative(a, b), m_ReachB);
    btVector3 boundsA[2], boundsB[2];
    LocalBounds(*a.getCollisionShape(), boundsA);
    LocalBounds(*b.getCollisionShape(), boundsB);
    const bool same = boundsA[0] == m_BoundsA[0] && boundsA[1] == m_BoundsA[1] &&
                      boundsB[0] == m_BoundsB[0] && boundsB[1] == m_BoundsB[1];
    return same ? moved : BT_LARGE_FLOAT;
}

btScalar PairMotion::Displacement(const btTransform& before, const btTransform& after, btScalar reach) {
    // A point p moves by (R1 - R0) p + (t1 - t0). A turn by angle t moves a point at distance r
    // from the axis by 2 r sin(t / 2) = r sqrt(3 - trace(R0^T R1)).
    const btMatrix3x3& r0 = before.getBasis();
    const btMatrix3x3& r1 = after.getBasis();
    const btScalar trace = r0[0].dot(r1[0]) + r0[1].dot(r1[1]) + r0[2].dot(r1[2]);
    // Rounding can lift the trace just above 3, hence the clamp before the root. A quarter turn
    // has trace 1 and adds 1.41 times the reach.
    return (after.getOrigin() - before.getOrigin()).length() + btSqrt(btMax(btScalar(0), 3 - trace)) * reach;
}

}  // namespace engine::physics
