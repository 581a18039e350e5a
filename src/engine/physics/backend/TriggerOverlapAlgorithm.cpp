#include "engine/physics/backend/TriggerOverlapAlgorithm.h"

#include <utility>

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

btScalar LocalPointBoxDistance2(const btVector3& local, const btVector3& half) {
    btVector3 inside = local;
    inside.setMax(-half);
    inside.setMin(half);
    return (local - inside).length2();
}

// Squared distance between segment ab and a box of half extents `half`, all in the box's frame.
// The distance along the segment is convex and quadratic between the points where the segment
// crosses a face plane, so the least of each piece's minimum is exact.
btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& half) {
    const btVector3 d = b - a;
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) <= btScalar(1e-12)) continue;
        for (const btScalar plane : {-half[i], half[i]}) {
            const btScalar t = (plane - a[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    for (int i = 1; i < n; ++i)  // at most eight
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    btScalar best = LocalPointBoxDistance2(a, half);
    for (int k = 0; k + 1 < n && best > 0; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        const btVector3 mid = a + d * ((t0 + t1) * btScalar(0.5));
        // Inside this piece the same coordinates stay clamped, to the same faces.
        btScalar num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar face;
            if (mid[i] > half[i])
                face = half[i];
            else if (mid[i] < -half[i])
                face = -half[i];
            else
                continue;
            num += d[i] * (a[i] - face);
            den += d[i] * d[i];
        }
        if (den <= 0) {
            best = btMin(best, LocalPointBoxDistance2(mid, half));
            continue;
        }
        best = btMin(best, LocalPointBoxDistance2(a + d * btClamped(-num / den, t0, t1), half));
    }
    return best;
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
    // A sphere or a capsule and a box.
    const Rounded* round = roundA ? &ra : (roundB ? &rb : nullptr);
    if (round && (boxA || boxB)) {
        const auto* box = static_cast<const btBoxShape*>(boxA ? sa : sb);
        const btTransform& tbox = boxA ? ta : tb;
        const btVector3 half = box->getHalfExtentsWithMargin();
        const btVector3 p = tbox.invXform(round->p);
        const btScalar d2 = round->p == round->q ? LocalPointBoxDistance2(p, half)
                                                 : SegmentBoxDistance2(p, tbox.invXform(round->q), half);
        return d2 <= round->radius * round->radius ? Answer::Overlap : Answer::Apart;
    }
    return Answer::Unknown;
}

// A point of a hull's core (the mean of its vertices), or false for other shapes.
bool HullCorePoint(const btCollisionShape* shape, const btTransform& t, btVector3& out) {
    if (shape->getShapeType() != CONVEX_HULL_SHAPE_PROXYTYPE) return false;
    const auto* hull = static_cast<const btConvexHullShape*>(shape);
    const int n = hull->getNumPoints();
    if (n == 0) return false;
    const btVector3* points = hull->getUnscaledPoints();
    btVector3 sum(0, 0, 0);
    for (int i = 0; i < n; ++i) sum += points[i];
    out = t * (sum / btScalar(n) * hull->getLocalScaling());
    return true;
}

// Squared distance of a point from a sphere's, capsule's or box's core (the margin wraps it),
// or false for other shapes.
bool CoreDistance2(const btCollisionShape* shape, const btTransform& t, const btVector3& point,
                   btScalar& out) {
    Rounded r;
    if (AsRounded(shape, t, r)) {
        out = SegmentDistance2(point, point, r.p, r.q);
        return true;
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    out = LocalPointBoxDistance2(t.invXform(point),
                                 static_cast<const btBoxShape*>(shape)->getHalfExtentsWithoutMargin());
    return true;
}

// A point of one shape's core within the margins of the other's: their cores are that close.
bool CoresOverlap(const btConvexShape* sa, const btTransform& ta, const btConvexShape* sb,
                  const btTransform& tb, btScalar margins) {
    btVector3 point;
    btScalar d2;
    if (HullCorePoint(sa, ta, point) && CoreDistance2(sb, tb, point, d2)) return d2 <= margins * margins;
    if (HullCorePoint(sb, tb, point) && CoreDistance2(sa, ta, point, d2)) return d2 <= margins * margins;
    return false;
}

// The cores lie more than the margins apart along `axis` (unit; A on its positive side).
bool SeparatedAlong(const btConvexShape* sa, const btTransform& ta, const btConvexShape* sb,
                    const btTransform& tb, const btVector3& axis, btScalar margins) {
    const btVector3 lowA = ta * sa->localGetSupportVertexWithoutMarginNonVirtual(-axis * ta.getBasis());
    const btVector3 highB = tb * sb->localGetSupportVertexWithoutMarginNonVirtual(axis * tb.getBasis());
    return axis.dot(lowA) - axis.dot(highB) > margins;
}

// btManifoldResult keeps which parts of compounds it is working on to itself.
struct ResultParts : btManifoldResult {
    static int Get(const btManifoldResult& r, int btManifoldResult::*field) { return r.*field; }
    static constexpr int btManifoldResult::*kPart0 = &ResultParts::m_partId0;
    static constexpr int btManifoldResult::*kPart1 = &ResultParts::m_partId1;
    static constexpr int btManifoldResult::*kIndex0 = &ResultParts::m_index0;
    static constexpr int btManifoldResult::*kIndex1 = &ResultParts::m_index1;
};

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

void TriggerOverlapAlgorithm::AddPoint(const btManifoldResult& result, const btVector3& normalOnB,
                                       const btVector3& pointOnB, btScalar depth) {
    // What btManifoldResult::addContactPoint stores, without its search for a point to replace
    // (the manifold was just emptied) or the friction and restitution mixing no one reads. The
    // result's sides are not always the pair's: a compound's child comes first in the pair.
    const btCollisionObject* oa = result.getBody0Internal();
    const btCollisionObject* ob = result.getBody1Internal();
    const bool swapped = m_Manifold->getBody0() != oa;
    if (swapped) std::swap(oa, ob);
    const btVector3 pointOnA = pointOnB + normalOnB * depth;
    btManifoldPoint point(oa->getWorldTransform().invXform(pointOnA),
                          ob->getWorldTransform().invXform(pointOnB), normalOnB, depth);
    point.m_positionWorldOnA = pointOnA;
    point.m_positionWorldOnB = pointOnB;
    const int part0 = ResultParts::Get(result, ResultParts::kPart0);
    const int part1 = ResultParts::Get(result, ResultParts::kPart1);
    const int index0 = ResultParts::Get(result, ResultParts::kIndex0);
    const int index1 = ResultParts::Get(result, ResultParts::kIndex1);
    point.m_partId0 = swapped ? part1 : part0;
    point.m_partId1 = swapped ? part0 : part1;
    point.m_index0 = swapped ? index1 : index0;
    point.m_index1 = swapped ? index0 : index1;
    m_Manifold->addManifoldPoint(point);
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
    const btVector3 between = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
    const Answer quick = PrimitivesOverlap(shapeA, ta, shapeB, tb);
    if (quick == Answer::Apart) return;
    if (quick == Answer::Overlap) {
        AddPoint(*result, btVector3(0, 1, 0), between, 0);
        return;
    }
    const btScalar margins = shapeA->getMargin() + shapeB->getMargin();

    // Before a search, the cheap answers, in the order the last step suggests: a point of one
    // core close enough to the other, or the axis that separated them last time.
    if (m_Overlapped && CoresOverlap(shapeA, ta, shapeB, tb, margins)) {
        AddPoint(*result, btVector3(0, 1, 0), between, -margins);
        return;
    }
    btVector3 axis = m_HasAxis ? m_Axis : ta.getOrigin() - tb.getOrigin();
    if (axis.length2() > SIMD_EPSILON) {
        axis.normalize();
        if (SeparatedAlong(shapeA, ta, shapeB, tb, axis, margins)) {
            m_Axis = axis;
            m_HasAxis = true;
            m_Overlapped = false;
            return;
        }
    }
    if (!m_Overlapped && CoresOverlap(shapeA, ta, shapeB, tb, margins)) {
        m_Overlapped = true;
        AddPoint(*result, btVector3(0, 1, 0), between, -margins);
        return;
    }

    // The distance of the shapes' cores; the margins wrap them all round.
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(shapeA, ta, shapeB, tb, m_Guess, r)) {
        if (r.distance > margins) {
            m_Guess = m_Axis = r.normal;
            m_HasAxis = true;
            m_Overlapped = false;
            return;
        }
        m_Overlapped = true;
        if (r.distance > SIMD_EPSILON) {
            m_Guess = r.normal;
            // Bullet's normal points from B to A; r.normal from B's witness to A's.
            AddPoint(*result, r.normal, r.witnesses[1] + r.normal * shapeB->getMargin(),
                     r.distance - margins);
            return;
        }
    } else if (r.status != btGjkEpaSolver2::sResults::Penetrating) {
        // Rare degenerate cases: the full test decides.
        if (!btGjkEpaSolver2::Penetration(shapeA, ta, shapeB, tb, m_Guess, r, true)) return;
    }
    // The cores overlap: how deep does not matter.
    m_Overlapped = true;
    AddPoint(*result, btVector3(0, 1, 0), between, -margins);
}

}  // namespace engine::physics
