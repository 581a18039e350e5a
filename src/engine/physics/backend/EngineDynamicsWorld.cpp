#include "engine/physics/backend/EngineDynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace engine::physics {

void EngineDynamicsWorld::addCollisionObject(btCollisionObject* object, int, int) {
    if (InWorld(object)) return;
    object->setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(object);
}

btBroadphaseProxy* EngineDynamicsWorld::CreateProxy(btCollisionObject* object, int group, int mask) {
    if (!InWorld(object) || object->getBroadphaseHandle()) return nullptr;
    // Pairs come from the caller: the broadphase would look for them in a tree still filling.
    return FileProxy(*static_cast<btDbvtBroadphase*>(getBroadphase()), {object, group, mask}, m_dispatcher1);
}

void EngineDynamicsWorld::CreateProxies(std::span<const ProxyRequest> batch) {
    std::vector<ProxyRequest> inWorld;
    inWorld.reserve(batch.size());
    for (const ProxyRequest& r : batch)
        if (InWorld(r.object)) inWorld.push_back(r);
    FileProxies(*static_cast<btDbvtBroadphase*>(getBroadphase()), inWorld);
}

void EngineDynamicsWorld::NoteAdded(btRigidBody* body) {
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (last >= 0 && m_nonStaticRigidBodies[last] == body) m_NonStaticIndex[body] = last;
}

void EngineDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    NoteAdded(body);
}

void EngineDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NoteAdded(body);
}

void EngineDynamicsWorld::FileAsMoving(btRigidBody* body) {
    if (body->isStaticObject() || m_NonStaticIndex.count(body)) return;
    m_nonStaticRigidBodies.push_back(body);
    NoteAdded(body);
}

void EngineDynamicsWorld::removeRigidBody(btRigidBody* body) {
    auto it = m_NonStaticIndex.find(body);
    if (it == m_NonStaticIndex.end()) {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        return;
    }
    // Swap-remove, as Bullet does once it has found the body.
    const int at = it->second;
    m_NonStaticIndex.erase(it);
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (at != last) {
        m_nonStaticRigidBodies.swap(at, last);
        m_NonStaticIndex[m_nonStaticRigidBodies[at]] = at;
    }
    m_nonStaticRigidBodies.pop_back();
    btCollisionWorld::removeCollisionObject(body);
}

}  // namespace engine::physics
