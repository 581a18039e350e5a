#include "engine/physics/backend/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace engine::physics {
namespace {

// Layers of two colliders found through their shapes (compound children).
bool ShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* w0 = static_cast<PhysicsWorld::Impl*>(s0->getUserPointer());
    auto* w1 = static_cast<PhysicsWorld::Impl*>(s1->getUserPointer());
    if (!w0 || w0 != w1) return true;  // not two of our collider shapes
    const ColliderRec* c0 = w0->ColliderFromShape(s0);
    const ColliderRec* c1 = w0->ColliderFromShape(s1);
    if (!c0 || !c1) return true;
    return (w0->layerMatrix[static_cast<size_t>(c0->layer)] >> c1->layer) & 1u;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Layers first: the proxies carry the objects' layers and the layers those collide with.
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
        return false;
    auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
    if ((k0 != kKindBody && k0 != kKindCollider) || (k1 != kKindBody && k1 != kKindCollider)) return true;
    using namespace objflags;
    const int a = o0->getUserIndex3(), b = o1->getUserIndex3();
    if ((a | b) & (kNoSolids | kNoDetect)) return false;
    const int bodyA = a & kBodyMask, bodyB = b & kBodyMask;
    if (bodyA != 0 && bodyA == bodyB) return false;  // never inside one body
    // A trigger pair needs a rigid body, and someone who hears it: it has no other effect.
    if ((a | b) & kTrigger) return (bodyA != 0 || bodyB != 0) && ((a | b) & kReports) != 0;
    // Solid against solid: only a dynamic body reacts; kinematic and static ones pass through
    // each other without events.
    return ((a | b) & kDynamic) != 0;
}

void PairFilter::InstallChildCallbacks() {
    gCompoundChildShapePairCallback = &ShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ShapesMayTouch;
}

}  // namespace engine::physics
