#include "engine/physics/backend/EngineDynamicsWorld.h"

namespace engine::physics {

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
