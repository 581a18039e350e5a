#include "engine/physics/backend/TriggerOverlapAlgorithm.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::physics {
namespace {

bool BoxOrSphere(int type) {
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper*,
                                                 const btCollisionObjectWrapper*)
    : btCollisionAlgorithm(info) {}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    if (m_Manifold) m_dispatcher->releaseManifold(m_Manifold);
}

bool TriggerOverlapAlgorithm::Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    if (a->getCollisionObject()->hasContactResponse() && b->getCollisionObject()->hasContactResponse())
        return false;
    const btCollisionShape* sa = a->getCollisionShape();
    const btCollisionShape* sb = b->getCollisionShape();
    if (!sa->isConvex() || !sb->isConvex()) return false;
    return !(BoxOrSphere(sa->getShapeType()) && BoxOrSphere(sb->getShapeType()));
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                               const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                                               btManifoldResult* result) {
    if (!m_Manifold)
        m_Manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    result->setPersistentManifold(m_Manifold);
    m_Manifold->clearManifold();

    const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    const btScalar margins = shapeA->getMargin() + shapeB->getMargin();

    // The distance of the shapes' cores; the margins wrap them all round.
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(shapeA, ta, shapeB, tb, m_Guess, r)) {
        if (r.distance > margins) {
            m_Guess = r.normal;
            return;
        }
        if (r.distance > SIMD_EPSILON) {
            m_Guess = r.normal;
            // Bullet's normal points from B to A; r.normal from B's witness to A's.
            result->addContactPoint(r.normal, r.witnesses[1] + r.normal * shapeB->getMargin(),
                                    r.distance - margins);
            return;
        }
    } else if (r.status != btGjkEpaSolver2::sResults::Penetrating) {
        // Rare degenerate cases: the full test decides.
        if (!btGjkEpaSolver2::Penetration(shapeA, ta, shapeB, tb, m_Guess, r, true)) return;
    }
    // The cores overlap: how deep does not matter.
    result->addContactPoint(btVector3(0, 1, 0), (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5), -margins);
}

}  // namespace engine::physics
