#include "engine/physics/backend/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace engine::physics {
namespace {

struct ObjectInfo {
    bool ours = false;
    int bodySlot = -1;
    bool dynamic = false;
    bool trigger = false;
    bool detect = true;
    bool solid = true;  // a body without solid colliders pairs with nothing
    uint32_t layers = 0;
    uint32_t collides = 0;
};

ObjectInfo Describe(PhysicsWorld::Impl& w, const btCollisionObject* o) {
    ObjectInfo info;
    int kind = o->getUserIndex();
    int slot = o->getUserIndex2();
    if (kind == kKindBody) {
        const BodyRec* b = w.bodies.AtSlot(static_cast<uint32_t>(slot));
        if (!b) return info;
        info.ours = true;
        info.bodySlot = slot;
        info.dynamic = b->type == BodyType::Dynamic;
        info.detect = b->detectCollisions;
        info.solid = b->solidCount > 0;
        info.layers = b->solidLayers;
        info.collides = b->solidCollides;
    } else if (kind == kKindCollider) {
        const ColliderRec* c = w.colliders.AtSlot(static_cast<uint32_t>(slot));
        if (!c) return info;
        info.ours = true;
        info.trigger = c->trigger;
        info.layers = 1u << c->layer;
        info.collides = w.layerMatrix[static_cast<size_t>(c->layer)];
        if (const BodyRec* b = w.bodies.Get(c->body)) {
            info.bodySlot = static_cast<int>(c->body.index - 1);
            info.dynamic = b->type == BodyType::Dynamic;
            info.detect = b->detectCollisions;
        }
    }
    return info;
}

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
    auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    ObjectInfo a = Describe(m_World, o0);
    ObjectInfo b = Describe(m_World, o1);
    if (!a.ours || !b.ours) {
        // Query helpers and anything else follow Bullet's own group / mask rule.
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    }
    if (!a.solid || !b.solid) return false;
    if (a.bodySlot >= 0 && a.bodySlot == b.bodySlot) return false;
    if (!a.detect || !b.detect) return false;
    if ((a.layers & b.collides) == 0) return false;
    const bool someBody = a.bodySlot >= 0 || b.bodySlot >= 0;
    if (a.trigger || b.trigger) return someBody;
    // Solid against solid: only a dynamic body reacts; kinematic and static ones pass through
    // each other without events.
    return a.dynamic || b.dynamic;
}

void PairFilter::InstallChildCallbacks() {
    gCompoundChildShapePairCallback = &ShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ShapesMayTouch;
}

}  // namespace engine::physics
