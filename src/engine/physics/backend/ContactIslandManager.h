#pragma once
// Bullet's island manager joins bodies whose bounds overlap, so one piece that still moves
// keeps every body near it awake, a whole pile of cut pieces included. This one joins bodies
// only where the narrow phase found them touching (and, as Bullet does, where a joint links
// them): a body that comes to rest sleeps once the bodies it touches do. A moving body that
// reaches a sleeping one touches it in that step, which joins the two and wakes the sleeper
// before the solver runs.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class ContactIslandManager final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

}  // namespace engine::physics
