#pragma once
// Bullet's dynamics world, with a body's removal in constant time: Bullet looks the body up in
// its list of moving bodies by a linear search, so tearing down n bodies cost n squared.
#include <btBulletDynamicsCommon.h>

#include <unordered_map>

namespace engine::physics {

class EngineDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    // Bullet files a body as moving or not when it is added: one added kinematic (mass 0, so
    // flagged static) and made dynamic in place later would never move. Files it as moving.
    void FileAsMoving(btRigidBody* body);

private:
    void NoteAdded(btRigidBody* body);
    // Where each body sits in the list of moving bodies.
    std::unordered_map<const btRigidBody*, int> m_NonStaticIndex;
};

}  // namespace engine::physics
