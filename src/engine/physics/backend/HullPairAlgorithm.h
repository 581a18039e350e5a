#pragma once
// A convex hull against another convex shape (a hull, a box, a capsule, a sphere), the pair a
// cut piece makes with every piece, prop and character near it. Most such pairs only share
// bounds (pieces lying side by side, a piece by a soldier's leg): the test is skipped while the
// two cannot have come within contact distance since the last one, and the last separating
// direction, still separating, settles most of the rest. Otherwise a GJK search started from
// that direction gives one closest point pair a step, with the expanding-polytope depth where
// the shapes' cores overlap; the manifold gathers the points over the steps, as with Bullet's
// own test, which starts cold every step and runs an extra intersection pass first.
#include <btBulletCollisionCommon.h>

#include "engine/physics/backend/PairMotion.h"

namespace engine::physics {

class HullPairAlgorithm final : public btCollisionAlgorithm {
public:
    explicit HullPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info)
        : btCollisionAlgorithm(info) {}
    ~HullPairAlgorithm() override;

    // A hull and any convex shape, both taking part in contacts.
    static bool Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (m_Manifold) manifolds.push_back(m_Manifold);
    }

private:
    // The test; how much farther apart than contact distance the shapes are (0 if within).
    btScalar Test(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                  btManifoldResult* result);

    btPersistentManifold* m_Manifold = nullptr;
    btVector3 m_Guess{1, 0, 0};  // from b's core towards a's at the last test
    PairMotion m_Motion;
    btScalar m_Clearance = 0;
};

}  // namespace engine::physics
