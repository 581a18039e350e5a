#include "engine/physics/backend/HullPairAlgorithm.h"

#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::physics {
namespace {

// A result with a unit normal and finite points. Cores closer than the search's own tolerance
// come back without a normalised direction: the overlap test decides those.
bool Usable(const btGjkEpaSolver2::sResults& r) {
    const btScalar n2 = r.normal.length2();
    return std::isfinite(r.distance) && std::isfinite(n2) && n2 > btScalar(0.5) &&
           std::isfinite(r.witnesses[1].length2());
}

}  // namespace

HullPairAlgorithm::~HullPairAlgorithm() {
    if (m_Manifold) m_dispatcher->releaseManifold(m_Manifold);
}

bool HullPairAlgorithm::Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    const bool hull = a->getCollisionShape()->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE ||
                      b->getCollisionShape()->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE;
    auto solid = [](const btCollisionObjectWrapper* w) {
        return w->getCollisionShape()->isConvex() && w->getCollisionObject()->hasContactResponse();
    };
    return hull && solid(a) && solid(b);
}

void HullPairAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                         const btDispatcherInfo&, btManifoldResult* result) {
    if (!m_Manifold)
        m_Manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    result->setPersistentManifold(m_Manifold);
    // The two cannot have come within contact distance since the last test.
    if (m_Motion.Since(*a, *b) < m_Clearance) {
        result->refreshContactPoints();
        return;
    }
    m_Clearance = Test(a, b, result);
    m_Motion.Record(*a, *b);
    result->refreshContactPoints();
}

btScalar HullPairAlgorithm::Test(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                 btManifoldResult* result) {
    const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    const btScalar margins = shapeA->getMargin() + shapeB->getMargin();
    const btScalar breaking = m_Manifold->getContactBreakingThreshold();

    // The last separating direction usually still separates: the gap along it is a lower bound
    // of the distance, from one support point of each shape.
    const btVector3 lowA =
        ta * shapeA->localGetSupportVertexWithoutMarginNonVirtual(-m_Guess * ta.getBasis());
    const btVector3 highB =
        tb * shapeB->localGetSupportVertexWithoutMarginNonVirtual(m_Guess * tb.getBasis());
    const btScalar gap = m_Guess.dot(lowA - highB) - margins;
    if (gap > breaking) return gap - breaking;

    // Without margins first: apart cores give the distance, the margins wrap them all round.
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(shapeA, ta, shapeB, tb, m_Guess, r) && r.distance > SIMD_EPSILON &&
        Usable(r)) {
        m_Guess = r.normal;
        const btScalar distance = r.distance - margins;
        // Bullet's normal points from B to A, as r.normal does; the manifold drops points
        // beyond its breaking distance.
        result->addContactPoint(r.normal, r.witnesses[1] + r.normal * shapeB->getMargin(), distance);
        return btMax(btScalar(0), distance - breaking);
    }
    if (btGjkEpaSolver2::Penetration(shapeA, ta, shapeB, tb, -m_Guess, r, true) && Usable(r)) {
        // The cores overlap: the depth of the shapes with their margins. r.normal points the
        // way A leaves B.
        m_Guess = -r.normal;
        result->addContactPoint(r.normal, r.witnesses[1], r.distance);
    }
    return 0;
}

}  // namespace engine::physics
