#pragma once
// Bullet's hashed pair cache, plus for every proxy the proxies it is paired with. Bullet finds
// the pairs of a proxy that goes away (or changes shape or filter) by walking every pair of the
// world, so unloading n bodies cost n times the pair count; with the index it costs the pairs
// those bodies are in.
//
// The index is flat: each proxy with pairs owns a list of its partners (found through its
// collision object's user pointer, which nothing else here uses), and each pair remembers where
// it sits in its two lists (in the pair's spare info field), so a pair comes and goes in
// constant time without allocating once the lists have grown.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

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
    using Partners = std::vector<btBroadphaseProxy*>;
    // 0: the proxy has no list.
    static uint32_t ListIdOf(const btBroadphaseProxy* proxy);
    static void SetListId(btBroadphaseProxy* proxy, uint32_t id);
    Partners& ListOf(btBroadphaseProxy* proxy);
    void Link(btBroadphasePair& pair);
    void Unlink(btBroadphasePair& pair);
    // Takes `partner` out of `proxy`'s list at `at`; the partner moved into its place learns it.
    void TakeOut(btBroadphaseProxy* proxy, uint32_t at);

    std::vector<Partners> m_Lists;  // by list id - 1
    std::vector<uint32_t> m_FreeLists;
};

}  // namespace engine::physics
