#pragma once
// Bullet's hashed pair cache, plus for every proxy the proxies it is paired with. Bullet finds
// the pairs of a proxy that goes away (or changes shape or filter) by walking every pair of the
// world, so unloading n bodies cost n times the pair count; with the index it costs the pairs
// those bodies are in.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <unordered_map>
#include <unordered_set>

namespace engine::physics {

class IndexedPairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    // Drops the proxy's pairs and asks the broadphase for its overlaps again, under the pair
    // filter as it is now: what Bullet does only when a proxy is added.
    void RefindPairs(btDbvtBroadphase& broadphase, btBroadphaseProxy* proxy, btDispatcher* dispatcher);
    // Adds the pairs of a proxy that the broadphase did not look for when it was made.
    void FindPairs(btDbvtBroadphase& broadphase, btBroadphaseProxy* proxy);

    // Pairs the index holds for a proxy (tests).
    size_t partnerCount(const btBroadphaseProxy* proxy) const;

private:
    void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);
    void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);

    std::unordered_map<const btBroadphaseProxy*, std::unordered_set<btBroadphaseProxy*>> m_Partners;
};

}  // namespace engine::physics
