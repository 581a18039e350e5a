#pragma once
// Which collision objects may form a pair at all: the layer matrix, "a pair needs a rigid body",
// triggers against everything, no pairs inside one body, and detectCollisions. Decided from
// the bits each object carries (see objflags), without lookups: Bullet asks for every new
// overlap of two bounding boxes.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/backend/WorldImpl.h"

namespace engine::physics {

class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    // Installs the narrow-phase check of compound children (per-collider layers inside a body).
    static void InstallChildCallbacks();
};

}  // namespace engine::physics
