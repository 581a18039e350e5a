#pragma once
// Narrow phase of a pair in which one side is a trigger: only whether the two overlap matters
// (nothing resolves the contact, and no one reads its points). A shape deep inside a trigger
// is the common case, and the full convex test would work out the penetration depth there on
// every step; this one stops at "they overlap" and leaves at most one point in its manifold.
#include <btBulletCollisionCommon.h>

namespace engine::physics {

class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
public:
    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                            const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);
    ~TriggerOverlapAlgorithm() override;

    // Pairs this test takes over: a side without contact response, both shapes convex.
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
    btPersistentManifold* m_Manifold = nullptr;
    btVector3 m_Guess{0, 1, 0};
};

}  // namespace engine::physics
