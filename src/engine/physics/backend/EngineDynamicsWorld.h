#pragma once
// Bullet's dynamics world, with a body's removal in constant time (Bullet looks the body up in
// its list of moving bodies by a linear search, so tearing down n bodies cost n squared), and
// objects that join the world before they get their broadphase entry: a scene that loads many
// objects files them all at once (see ProxyBatch.h). Islands are made of touching bodies
// (ContactIslandManager).
#include <btBulletDynamicsCommon.h>

#include <span>
#include <vector>

#include "engine/physics/backend/ProxyBatch.h"

namespace engine::physics {

class EngineDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    EngineDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                        btConstraintSolver* solver, btCollisionConfiguration* config);

    // Joins the object list only; the broadphase entry waits for CreateProxy.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* object) override;
    // Bullet files a body as moving or not when it is added: one added kinematic (mass 0, so
    // flagged static) and made dynamic in place later would never move. Files it as moving.
    void FileAsMoving(btRigidBody* body);

    // The broadphase entry of an object in the world that has none yet, at its current bounds;
    // its pairs are not looked for (the caller does, once the entries of a batch are in).
    btBroadphaseProxy* CreateProxy(btCollisionObject* object, int group, int mask);
    // The entries of a batch at once, with their pairs (objects not in the world, or with an
    // entry already, are passed over).
    void CreateProxies(std::span<const ProxyRequest> batch);

    static bool InWorld(const btCollisionObject* object) { return object->getWorldArrayIndex() >= 0; }

protected:
    // Bullet's, but a body counts as resting by its velocities averaged over a few steps: the
    // solver's contact jitter flips sign from step to step and would restart the countdown to
    // sleep of a piece that lies still, while a body that really slides, rolls or rocks keeps
    // its average up.
    void updateActivationState(btScalar timeStep) override;
    // Bullet's, without the sleeping bodies: it damps and integrates them too, every step,
    // though they lie still (their velocities are zero).
    void predictUnconstraintMotion(btScalar timeStep) override;

private:
    struct Averaged {
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
        bool asleep = false;  // its velocities were zeroed when it fell asleep
    };
    void NoteAdded(btRigidBody* body);
    // Bullet's removal without its first pass over the object's pairs: taking a pair out of the
    // cache frees its algorithm anyway.
    void Unlist(btCollisionObject* object);
    // Where each body sits in the list of moving bodies (-1: not there), by the slot the world
    // keeps in its second user index: a flat table, where a hash map cost a cache miss or two
    // per body added or removed once a scene has thousands.
    int* NonStaticAt(const btRigidBody* body);
    std::vector<int> m_NonStaticAt;
    // The entry of the body at `at` goes as the body at `last` takes its place.
    void DropAveraged(int at, int last);
    // Beside m_nonStaticRigidBodies, index for index.
    btAlignedObjectArray<Averaged> m_Averaged;
};

}  // namespace engine::physics
