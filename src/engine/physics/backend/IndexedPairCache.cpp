#include "engine/physics/backend/IndexedPairCache.h"

#include <vector>

namespace engine::physics {

void IndexedPairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    m_Partners[a].insert(b);
    m_Partners[b].insert(a);
}

void IndexedPairCache::Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        auto it = m_Partners.find(from);
        if (it == m_Partners.end()) continue;
        it->second.erase(to);
        if (it->second.empty()) m_Partners.erase(it);
    }
}

btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (pair && getNumOverlappingPairs() != before) Link(proxy0, proxy1);
    return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() != before) Unlink(proxy0, proxy1);
    return info;
}

void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                             btDispatcher* dispatcher) {
    auto it = m_Partners.find(proxy);
    if (it == m_Partners.end()) return;
    const std::vector<btBroadphaseProxy*> partners(it->second.begin(), it->second.end());
    for (btBroadphaseProxy* other : partners) removeOverlappingPair(proxy, other, dispatcher);
}

void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto it = m_Partners.find(proxy);
    if (it == m_Partners.end()) return;
    for (btBroadphaseProxy* other : it->second)
        if (btBroadphasePair* pair = findPair(proxy, other)) cleanOverlappingPair(*pair, dispatcher);
}

void IndexedPairCache::RefindPairs(btDbvtBroadphase& broadphase, btBroadphaseProxy* proxy,
                                   btDispatcher* dispatcher) {
    removeOverlappingPairsContainingProxy(proxy, dispatcher);
    FindPairs(broadphase, proxy);
}

void IndexedPairCache::FindPairs(btDbvtBroadphase& broadphase, btBroadphaseProxy* proxy) {
    struct AddPairs final : btDbvt::ICollide {
        IndexedPairCache* cache;
        btBroadphaseProxy* proxy;
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
            if (other != proxy) cache->addOverlappingPair(other, proxy);
        }
    } add;
    add.cache = this;
    add.proxy = proxy;
    const btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    for (btDbvt& tree : broadphase.m_sets) tree.collideTV(tree.m_root, volume, add);
}

size_t IndexedPairCache::partnerCount(const btBroadphaseProxy* proxy) const {
    auto it = m_Partners.find(proxy);
    return it == m_Partners.end() ? 0 : it->second.size();
}

}  // namespace engine::physics
