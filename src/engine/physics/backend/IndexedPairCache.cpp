#include "engine/physics/backend/IndexedPairCache.h"

#include <cstdint>
#include <vector>

namespace engine::physics {
namespace {

btCollisionObject* ObjectOf(const btBroadphaseProxy* proxy) {
    return static_cast<btCollisionObject*>(proxy->m_clientObject);
}

// A pair's place in its first proxy's list (low half of the info field) and in its second's
// (high half): 32 bits each on 64-bit targets, 16 on 32-bit ones (the web build), where a larger
// place no longer fits and is looked up instead (see Unlink).
constexpr unsigned kHalfBits = sizeof(uintptr_t) * 4;
constexpr uintptr_t kLowHalf = (uintptr_t(1) << kHalfBits) - 1;

uint32_t PlaceIn(const btBroadphasePair& pair, const btBroadphaseProxy* proxy) {
    const auto packed = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
    return static_cast<uint32_t>(pair.m_pProxy0 == proxy ? packed & kLowHalf : packed >> kHalfBits);
}

void SetPlaceIn(btBroadphasePair& pair, const btBroadphaseProxy* proxy, uint32_t at) {
    auto packed = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
    const uintptr_t place = uintptr_t(at) & kLowHalf;
    if (pair.m_pProxy0 == proxy)
        packed = (packed & ~kLowHalf) | place;
    else
        packed = (packed & kLowHalf) | (place << kHalfBits);
    pair.m_internalInfo1 = reinterpret_cast<void*>(packed);
}

}  // namespace

uint32_t IndexedPairCache::ListIdOf(const btBroadphaseProxy* proxy) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ObjectOf(proxy)->getUserPointer()));
}

void IndexedPairCache::SetListId(btBroadphaseProxy* proxy, uint32_t id) {
    ObjectOf(proxy)->setUserPointer(reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
}

IndexedPairCache::Partners& IndexedPairCache::ListOf(btBroadphaseProxy* proxy) {
    uint32_t id = ListIdOf(proxy);
    if (id == 0) {
        if (!m_FreeLists.empty()) {
            id = m_FreeLists.back();
            m_FreeLists.pop_back();
        } else {
            m_Lists.emplace_back();
            id = static_cast<uint32_t>(m_Lists.size());
        }
        SetListId(proxy, id);
    }
    return m_Lists[id - 1];
}

void IndexedPairCache::Link(btBroadphasePair& pair) {
    // Both lists first: making one may move the others.
    ListOf(pair.m_pProxy0);
    Partners& second = ListOf(pair.m_pProxy1);
    Partners& first = m_Lists[ListIdOf(pair.m_pProxy0) - 1];
    first.push_back(pair.m_pProxy1);
    second.push_back(pair.m_pProxy0);
    pair.m_internalInfo1 = nullptr;
    SetPlaceIn(pair, pair.m_pProxy0, static_cast<uint32_t>(first.size() - 1));
    SetPlaceIn(pair, pair.m_pProxy1, static_cast<uint32_t>(second.size() - 1));
}

void IndexedPairCache::TakeOut(btBroadphaseProxy* proxy, uint32_t at) {
    const uint32_t id = ListIdOf(proxy);
    if (id == 0) return;
    Partners& list = m_Lists[id - 1];
    if (at >= list.size()) return;
    btBroadphaseProxy* moved = list.back();
    list.pop_back();
    if (at < list.size()) {
        list[at] = moved;
        if (btBroadphasePair* other = findPair(proxy, moved)) SetPlaceIn(*other, proxy, at);
    }
    if (list.empty()) {
        SetListId(proxy, 0);
        m_FreeLists.push_back(id);
    }
}

void IndexedPairCache::Unlink(btBroadphasePair& pair) {
    btBroadphaseProxy* first = pair.m_pProxy0;
    btBroadphaseProxy* second = pair.m_pProxy1;
    // A stored place is trusted only where it still names the partner: on a 32-bit target a
    // place beyond its half field was cut short.
    const auto placeOf = [this, &pair](btBroadphaseProxy* proxy, btBroadphaseProxy* partner) {
        const uint32_t at = PlaceIn(pair, proxy);
        const uint32_t id = ListIdOf(proxy);
        if (id == 0) return at;
        const Partners& list = m_Lists[id - 1];
        if (at < list.size() && list[at] == partner) return at;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == partner) return static_cast<uint32_t>(i);
        return at;
    };
    const uint32_t inFirst = placeOf(first, second), inSecond = placeOf(second, first);
    // `pair` stays where it is until Bullet removes it, so its places may be read first.
    TakeOut(first, inFirst);
    TakeOut(second, inSecond);
}

btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (pair && getNumOverlappingPairs() != before) Link(*pair);
    return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher) {
    btBroadphasePair* pair = findPair(proxy0, proxy1);
    if (!pair) return nullptr;
    Unlink(*pair);
    btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    // Bullet hands back the pair's info field, which holds the index's places here.
    return nullptr;
}

void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                             btDispatcher* dispatcher) {
    // From the back, so that nothing moves in the list being emptied.
    while (const uint32_t id = ListIdOf(proxy)) {
        btBroadphaseProxy* other = m_Lists[id - 1].back();
        if (!findPair(proxy, other)) {
            // Not a pair any more (cannot happen while every change goes through here).
            TakeOut(proxy, static_cast<uint32_t>(m_Lists[id - 1].size() - 1));
            continue;
        }
        removeOverlappingPair(proxy, other, dispatcher);
    }
}

void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    const uint32_t id = ListIdOf(proxy);
    if (id == 0) return;
    for (btBroadphaseProxy* other : m_Lists[id - 1])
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
    const uint32_t id = ListIdOf(proxy);
    return id == 0 ? 0 : m_Lists[id - 1].size();
}

}  // namespace engine::physics
