#pragma once
// Narrow phase of a pair in which one side is a trigger: only whether the two overlap matters
// (nothing resolves the contact, and no one reads its points). A shape deep inside a trigger
// is the common case, and the full convex test would work out the penetration depth there on
// every step; this one stops at "they overlap" and leaves at most one point in its manifold.
// Most steps are decided without a search: by the axis that parted the pair last time, or by
// a point of one shape's core inside the other.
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
    // One point into the emptied manifold, as Bullet would add it.
    void AddPoint(const btManifoldResult& result, const btVector3& normalOnB, const btVector3& pointOnB,
                  btScalar depth);

    btPersistentManifold* m_Manifold = nullptr;
    btVector3 m_Guess{0, 1, 0};  // the search's first direction
    btVector3 m_Axis{0, 1, 0};   // the last axis found to separate the pair
    bool m_HasAxis = false;
    bool m_Overlapped = false;  // at the last test
};

}  // namespace engine::physics
