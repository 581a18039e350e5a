#include "engine/physics/backend/TriggerOverlapAlgorithm.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::physics {
namespace {

// Spheres and capsules as a segment with a radius (a sphere's segment is a point).
struct Rounded {
    btVector3 p, q;
    btScalar radius;
};

bool AsRounded(const btCollisionShape* shape, const btTransform& t, Rounded& out) {
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out = {t.getOrigin(), t.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius()};
        return true;
    }
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const btVector3 half = t.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
        out = {t.getOrigin() - half, t.getOrigin() + half, capsule->getRadius()};
        return true;
    }
    return false;
}

// Squared distance between segments pq and rs.
btScalar SegmentDistance2(const btVector3& p, const btVector3& q, const btVector3& r, const btVector3& s) {
    const btVector3 d1 = q - p, d2 = s - r, w = p - r;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(w);
    const btScalar eps = btScalar(1e-12);
    btScalar u = 0, v = 0;
    if (a <= eps && e <= eps) return w.length2();
    if (a <= eps) {
        v = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(w);
        if (e <= eps) {
            u = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            u = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            v = (b * u + f) / e;
            if (v < 0) {
                v = 0;
                u = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (v > 1) {
                v = 1;
                u = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p + d1 * u) - (r + d2 * v)).length2();
}

btScalar PointBoxDistance2(const btVector3& point, const btTransform& box, const btVector3& half) {
    const btVector3 local = box.invXform(point);
    btVector3 inside = local;
    inside.setMax(-half);
    inside.setMin(half);
    return (local - inside).length2();
}

// Separating axes of two boxes (faces of each, and the crossings of their edges).
bool BoxesOverlap(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb) {
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    btMatrix3x3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            // Near-parallel edges cross in a null axis; the slack keeps it from separating.
            absR[i][j] = btFabs(r[i][j]) + btScalar(1e-6);
        }
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    const btVector3 t(d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2)));
    for (int i = 0; i < 3; ++i) {
        const btScalar rbi = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (btFabs(t[i]) > ha[i] + rbi) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar raj = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (btFabs(tj) > raj + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar extentA = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const btScalar extentB = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const btScalar dist = btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > extentA + extentB) return false;
        }
    }
    return true;
}

enum class Answer { Apart, Overlap, Unknown };

// Spheres, capsules and boxes among themselves, without a search.
Answer PrimitivesOverlap(const btCollisionShape* sa, const btTransform& ta, const btCollisionShape* sb,
                         const btTransform& tb) {
    Rounded ra, rb;
    const bool roundA = AsRounded(sa, ta, ra), roundB = AsRounded(sb, tb, rb);
    if (roundA && roundB) {
        const btScalar reach = ra.radius + rb.radius;
        return SegmentDistance2(ra.p, ra.q, rb.p, rb.q) <= reach * reach ? Answer::Overlap : Answer::Apart;
    }
    const bool boxA = sa->getShapeType() == BOX_SHAPE_PROXYTYPE,
               boxB = sb->getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (boxA && boxB)
        return BoxesOverlap(ta, static_cast<const btBoxShape*>(sa)->getHalfExtentsWithMargin(), tb,
                            static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin())
                   ? Answer::Overlap
                   : Answer::Apart;
    // A sphere and a box.
    const Rounded* ball = roundA && ra.p == ra.q ? &ra : (roundB && rb.p == rb.q ? &rb : nullptr);
    if (ball && (boxA || boxB)) {
        const auto* box = static_cast<const btBoxShape*>(boxA ? sa : sb);
        return PointBoxDistance2(ball->p, boxA ? ta : tb, box->getHalfExtentsWithMargin()) <=
                       ball->radius * ball->radius
                   ? Answer::Overlap
                   : Answer::Apart;
    }
    return Answer::Unknown;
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
    return sa->isConvex() && sb->isConvex();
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
    const Answer quick = PrimitivesOverlap(shapeA, ta, shapeB, tb);
    if (quick == Answer::Apart) return;
    if (quick == Answer::Overlap) {
        result->addContactPoint(btVector3(0, 1, 0), (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5), 0);
        return;
    }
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
