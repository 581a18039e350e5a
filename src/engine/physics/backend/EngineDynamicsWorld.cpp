/*
 * Keeps each object's place in the world's lists on record, so that removal can swap entries
 * instead of searching, and decides every step which bodies are at rest. Objects join the object
 * list first and get their broadphase entry from a later call. The list of moving bodies has two
 * companions, a table of positions and an array of averaged velocities: a removal has to keep them
 * in step, or a body would be judged by another's history.
 */
#include "engine/physics/backend/EngineDynamicsWorld.h"

#include <cmath>
#include <new>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/backend/ContactIslandManager.h"

namespace engine::physics {

EngineDynamicsWorld::EngineDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                         btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Swapped in the way Bullet made its own, which its destructor frees.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    // Bullet's destructor releases the manager with btAlignedFree, so its memory has to come from
    // btAlignedAlloc.
    m_islandManager = new (btAlignedAlloc(sizeof(ContactIslandManager), 16)) ContactIslandManager();
}

// Group and mask go unused here, as they belong to the broadphase entry. Adding a listed object
// again does nothing.
void EngineDynamicsWorld::addCollisionObject(btCollisionObject* object, int, int) {
    if (InWorld(object)) return;
    object->setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(object);
}

btBroadphaseProxy* EngineDynamicsWorld::CreateProxy(btCollisionObject* object, int group, int mask) {
    // The cast below needs a world that was built on a btDbvtBroadphase.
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

// A later call may grow the table and leave this pointer dangling, so write through it before
// asking for another body. Slot 7 in a table of 4 grows it to 8, with the new entries at -1. A
// body with a negative slot gives null, and its removal falls back to the search.
int* EngineDynamicsWorld::NonStaticAt(const btRigidBody* body) {
    const int slot = body->getUserIndex2();
    if (slot < 0) return nullptr;
    const auto at = static_cast<size_t>(slot);
    if (at >= m_NonStaticAt.size()) m_NonStaticAt.resize(at + 1, -1);
    return &m_NonStaticAt[at];
}

void EngineDynamicsWorld::NoteAdded(btRigidBody* body) {
    // Bullet appends only non-static bodies, so a static one is not found at the end and gets no
    // position.
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (last < 0 || m_nonStaticRigidBodies[last] != body) return;
    if (int* at = NonStaticAt(body)) *at = last;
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
    const int* at = NonStaticAt(body);
    if (body->isStaticObject() || (at && *at >= 0)) return;
    m_nonStaticRigidBodies.push_back(body);
    NoteAdded(body);
}

void EngineDynamicsWorld::removeRigidBody(btRigidBody* body) {
    int* listed = NonStaticAt(body);
    const int at = listed ? *listed : -1;
    // A recorded position counts only if the list still holds this body there; otherwise the list
    // is searched.
    if (at < 0 || at >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[at] != body) {
        // Bullet swap-removes it too, if it is there.
        const int found = m_nonStaticRigidBodies.findLinearSearch(body);
        const int last = m_nonStaticRigidBodies.size() - 1;
        btDiscreteDynamicsWorld::removeRigidBody(body);
        // The search returns the old size, last + 1, when the body is absent.
        if (found <= last) DropAveraged(found, last);
        return;
    }
    // Swap-remove, as Bullet does once it has found the body.
    *listed = -1;
    const int last = m_nonStaticRigidBodies.size() - 1;
    // With five bodies, removing the one at 1 moves the one at 4 there and records 1 as its
    // position.
    if (at != last) {
        m_nonStaticRigidBodies.swap(at, last);
        if (int* moved = NonStaticAt(m_nonStaticRigidBodies[at])) *moved = at;
    }
    m_nonStaticRigidBodies.pop_back();
    DropAveraged(at, last);
    Unlist(body);
}

void EngineDynamicsWorld::DropAveraged(int at, int last) {
    // Bodies added since the last step have no entry yet (the list is at most as long).
    if (at >= m_Averaged.size()) return;
    // With 4 bodies and 4 entries, removing at 1 moves entry 3 there. With 6 bodies and 4 entries,
    // last is 5, so entry 1 is only reset.
    if (last < m_Averaged.size()) {
        m_Averaged.swap(at, last);
        m_Averaged.pop_back();
    } else {
        m_Averaged[at] = Averaged{};  // the body moved into its place is new
    }
}

void EngineDynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    // A rigid body has to leave the moving list as well, or later steps would still visit it.
    if (btRigidBody* body = btRigidBody::upcast(object))
        removeRigidBody(body);
    else
        Unlist(object);
}

void EngineDynamicsWorld::Unlist(btCollisionObject* object) {
    if (btBroadphaseProxy* proxy = object->getBroadphaseHandle()) {
        getBroadphase()->destroyProxy(proxy, m_dispatcher1);
        object->setBroadphaseHandle(nullptr);
    }
    const int at = object->getWorldArrayIndex();
    if (at >= 0 && at < m_collisionObjects.size() && m_collisionObjects[at] == object) {
        const int last = m_collisionObjects.size() - 1;
        m_collisionObjects.swap(at, last);
        m_collisionObjects.pop_back();
        if (at < last) m_collisionObjects[at]->setWorldArrayIndex(at);
    } else {
        m_collisionObjects.remove(object);
    }
    // InWorld() is false from here on, so the object can be added again.
    object->setWorldArrayIndex(-1);
}

void EngineDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void EngineDynamicsWorld::updateActivationState(btScalar timeStep) {
    // About a sixth of a second of history: a step-to-step flip averages out to a few per cent.
    constexpr btScalar kAveragingSeconds = btScalar(0.15);
    // At a step of 1/60 s this is 1 - exp(-0.111), about 0.105, and a velocity flipping between +v
    // and -v averages to about 0.055 v. The exponential keeps the averaging time the same at other
    // step lengths.
    const btScalar follow = btScalar(1) - std::exp(-timeStep / kAveragingSeconds);
    const int count = m_nonStaticRigidBodies.size();
    if (m_Averaged.size() != count) m_Averaged.resize(count, Averaged{});
    for (int i = 0; i < count; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        Averaged& avg = m_Averaged[i];
        const int state = body->getActivationState();
        // The engine sends a kinematic body to sleep (it knows when it moves).
        if (body->isStaticOrKinematicObject() || state == DISABLE_DEACTIVATION ||
            state == DISABLE_SIMULATION) {
            avg = Averaged{};
            continue;
        }
        if (state == ISLAND_SLEEPING) {
            // The flag limits the zeroing to once per sleep.
            if (!avg.asleep) {
                // Fell asleep with its island in this step.
                avg = Averaged{};
                avg.asleep = true;
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->setLinearVelocity(btVector3(0, 0, 0));
            }
            continue;
        }
        avg.asleep = false;
        avg.linear += (body->getLinearVelocity() - avg.linear) * follow;
        avg.angular += (body->getAngularVelocity() - avg.angular) * follow;
        const btScalar lin = body->getLinearSleepingThreshold(), ang = body->getAngularSleepingThreshold();
        if (avg.linear.length2() < lin * lin && avg.angular.length2() < ang * ang) {
            body->setDeactivationTime(body->getDeactivationTime() + timeStep);
        } else {
            body->setDeactivationTime(0);
            // wantsSleeping() stays true for a body already in WANTS_DEACTIVATION, so clearing the
            // timer alone would not keep a moving body awake.
            body->setActivationState(ACTIVE_TAG);
        }
        // As Bullet goes on from here: the island falls asleep when all of it wants to.
        if (body->wantsSleeping()) {
            if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
        } else {
            body->setActivationState(ACTIVE_TAG);
        }
    }
}

}  // namespace engine::physics
