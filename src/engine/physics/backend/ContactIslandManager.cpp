/*
 * Gives each object that is neither static nor kinematic its own island tag, then unites the tags
 * of those whose manifold holds contact points, in the union-find that Bullet's later island pass
 * reads.
 */
#include "engine/physics/backend/ContactIslandManager.h"

namespace engine::physics {

void ContactIslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    // As Bullet numbers them: moving bodies get an island tag each.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    int count = 0;
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(count++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1));
    }
    // Tags index elements 0 to count - 1, so numbering comes first; static and kinematic objects
    // get none, hence the test before uniting.
    initUnionFind(count);
    btUnionFind& unions = getUnionFind();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->mergesSimulationIslands() && b->mergesSimulationIslands())
            unions.unite(a->getIslandTag(), b->getIslandTag());
    }
}

}  // namespace engine::physics
