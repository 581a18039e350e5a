#pragma once
// Which collision objects may form a pair at all: the layer matrix, "a pair needs a rigid body",
// triggers against everything, no pairs inside one body, and detectCollisions.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/backend/WorldImpl.h"

namespace engine::physics {

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorld::Impl& world) : m_World(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    // Installs the narrow-phase check of compound children (per-collider layers inside a body).
    static void InstallChildCallbacks();

private:
    PhysicsWorld::Impl& m_World;
};

}  // namespace engine::physics
