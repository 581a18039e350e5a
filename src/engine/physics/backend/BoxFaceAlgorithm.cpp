/*
 * Collides a static box with a convex shape by choosing, on every call, between Bullet's plane
 * test and its general convex test. FaceUnder makes the choice, and m_Face remembers the last one
 * so that contacts left by the other test are cleared on a switch. Both child algorithms are
 * created on first use and live until the destructor. The box side is cast to btBoxShape
 * unchecked, so a pair must pass Handles first and the constructor needs the boxFirst it reported.
 */
#include "engine/physics/backend/BoxFaceAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexPlaneCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

namespace engine::physics {
namespace {

// Tilted copies of the shape tried against the plane while its manifold has fewer points:
// a piece lying flat gets its corners at once instead of over several steps.
constexpr int kPerturbations = 3;
constexpr int kPerturbBelowPoints = 3;

}  // namespace

BoxFaceAlgorithm::BoxFaceAlgorithm(const btCollisionAlgorithmConstructionInfo& info, bool boxFirst)
    : btCollisionAlgorithm(info), m_BoxFirst(boxFirst) {}

BoxFaceAlgorithm::~BoxFaceAlgorithm() {
    Destroy(m_OnPlane);
    Destroy(m_General);
}

// The children are built by placement new in memory from the dispatcher, so the destructor is
// called by hand and the block goes back to the dispatcher; a plain delete would not match.
void BoxFaceAlgorithm::Destroy(btCollisionAlgorithm*& algorithm) {
    if (!algorithm) return;
    algorithm->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(algorithm);
    algorithm = nullptr;
}

// Drops the contact points but keeps the algorithm and its manifolds for the next time it is
// needed.
void BoxFaceAlgorithm::Clear(btCollisionAlgorithm* algorithm) {
    if (!algorithm) return;
    btManifoldArray manifolds;
    algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

bool BoxFaceAlgorithm::Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                               bool& boxFirst) {
    auto staticBox = [](const btCollisionObjectWrapper* w) {
        return w->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
               w->getCollisionObject()->isStaticObject();
    };
    auto searched = [](const btCollisionObjectWrapper* w) {
        const btCollisionShape* s = w->getCollisionShape();
        return s->isConvex() && s->getShapeType() != BOX_SHAPE_PROXYTYPE &&
               s->getShapeType() != SPHERE_SHAPE_PROXYTYPE;
    };
    // Written even when the answer is false. The searched test rejects boxes, so the second
    // alternative below can only succeed with boxFirst false.
    boxFirst = staticBox(a);
    return (boxFirst && searched(b)) || (staticBox(b) && searched(a));
}

int BoxFaceAlgorithm::FaceUnder(const btBoxShape& box, const btTransform& boxPose,
                                const btCollisionObjectWrapper& other) {
    btVector3 lo, hi;
    // Bounds of the shape in the box's own frame, so they compare directly with the half extents.
    other.getCollisionShape()->getAabb(boxPose.inverseTimes(other.getWorldTransform()), lo, hi);
    const btVector3 h = box.getHalfExtentsWithMargin();
    int outside = -1;
    btScalar clearance = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        // Within the box on this axis: clearance shrinks to the distance from the nearest side
        // face. With half extents (5, 1, 5) and a shape at x -1..1, y 0.9..1.9, z 3..4, clearance
        // ends at 1, y is the outside axis, depth is 0.1 and the result is 3, the +Y face.
        if (lo[i] >= -h[i] && hi[i] <= h[i]) {
            clearance = btMin(clearance, btMin(h[i] - hi[i], lo[i] + h[i]));
        } else if (outside < 0) {
            outside = i;
        } else {
            return -1;  // over an edge or a corner
        }
    }
    if (outside < 0) return -1;  // inside the box
    const bool up = lo[outside] + hi[outside] > 0;
    // Through the box, or deep enough that a side face could be nearer: the general test.
    const btScalar depth = up ? h[outside] - lo[outside] : hi[outside] + h[outside];
    if ((up ? lo[outside] <= -h[outside] : hi[outside] >= h[outside]) || depth >= clearance) return -1;
    return outside * 2 + (up ? 1 : 0);
}

void BoxFaceAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        const btDispatcherInfo& info, btManifoldResult* result) {
    const btCollisionObjectWrapper* boxWrap = m_BoxFirst ? a : b;
    const btCollisionObjectWrapper* other = m_BoxFirst ? b : a;
    const auto& box = *static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const int face = FaceUnder(box, boxPose, *other);

    if (face < 0) {
        // Runs only on the switch from a face; later calls keep the general test's own contacts,
        // which it refines from step to step.
        if (m_Face >= 0) Clear(m_OnPlane);
        m_Face = -1;
        if (!m_General) {
            // Bullet's convex test, with tilted tries while the manifold has few points: a
            // piece landing flat across the box's edge is held by both sides of its face.
            static btGjkEpaPenetrationDepthSolver depthSolver;
            btCollisionAlgorithmConstructionInfo ci(m_dispatcher, -1);
            m_General = new (m_dispatcher->allocateCollisionAlgorithm(sizeof(btConvexConvexAlgorithm)))
                btConvexConvexAlgorithm(nullptr, ci, a, b, &depthSolver, kPerturbations, kPerturbBelowPoints);
        }
        m_General->processCollision(a, b, info, result);
        return;
    }
    // Contacts made against another face, or by the general test, do not belong to the new plane.
    // While the face stays the same, the plane and its contacts are kept.
    if (face != m_Face) {
        Clear(m_General);
        Clear(m_OnPlane);
        m_Face = face;
        const int axis = face / 2;
        btVector3 normal(0, 0, 0);
        // Odd faces point along the positive axis: face 3 gives normal +Y and face 2 gives -Y. The
        // constant is the half extent in both cases, because it is measured along the normal.
        normal[axis] = face % 2 ? 1 : -1;
        m_Plane.Set(normal, box.getHalfExtentsWithMargin()[axis]);
    }
    // The plane stands in for the box under the box's collision object and pose, so contacts are
    // reported against the box itself.
    const btCollisionObjectWrapper plane(boxWrap->m_parent, &m_Plane, boxWrap->getCollisionObject(), boxPose,
                                         boxWrap->m_partId, boxWrap->m_index);
    // The pair keeps its incoming order; m_BoxFirst then doubles as the plane algorithm's swapped
    // flag, which says that the convex shape comes second.
    const btCollisionObjectWrapper* first = m_BoxFirst ? &plane : a;
    const btCollisionObjectWrapper* second = m_BoxFirst ? b : &plane;
    if (!m_OnPlane) {
        btCollisionAlgorithmConstructionInfo ci(m_dispatcher, -1);
        m_OnPlane = new (m_dispatcher->allocateCollisionAlgorithm(sizeof(btConvexPlaneCollisionAlgorithm)))
            btConvexPlaneCollisionAlgorithm(nullptr, ci, first, second, m_BoxFirst, kPerturbations,
                                            kPerturbBelowPoints);
    }
    m_OnPlane->processCollision(first, second, info, result);
}

void BoxFaceAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    // Either child may own a manifold, so both are asked; the idle one's was emptied when the
    // other took over.
    if (m_OnPlane) m_OnPlane->getAllContactManifolds(manifolds);
    if (m_General) m_General->getAllContactManifolds(manifolds);
}

}  // namespace engine::physics
