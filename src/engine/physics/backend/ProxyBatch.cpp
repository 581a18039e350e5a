#include "engine/physics/backend/ProxyBatch.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <new>
#include <vector>

namespace engine::physics {
namespace {

// `lo`, `hi`: the bounds the step's update would give the object; `leaf`: the tree's volume for it.
void FilingBounds(const btCollisionObject& object, btVector3& lo, btVector3& hi, btDbvtVolume& leaf) {
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    if (!object.isActive()) {
        // Resting objects keep the bounds they are given until someone moves them.
        leaf = btDbvtVolume::FromMM(lo, hi);
        return;
    }
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    leaf = btDbvtVolume::FromMM(lo, hi);
    leaf.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
}

// Nodes come from the allocator the tree frees them with.
btDbvtNode* NewNode() {
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode;
    node->parent = nullptr;
    node->childs[0] = node->childs[1] = nullptr;
    return node;
}

btDbvtNode* Join(btDbvtNode* a, btDbvtNode* b) {
    btDbvtNode* node = NewNode();
    node->childs[0] = a;
    node->childs[1] = b;
    a->parent = node;
    b->parent = node;
    Merge(a->volume, b->volume, node->volume);
    return node;
}

struct Leaf {
    btVector3 centre;
    btDbvtNode* node;
};

// Halves at the median along the longest spread of the centres: about as deep as a balanced tree.
btDbvtNode* Build(Leaf* first, Leaf* last) {
    if (last - first == 1) return first->node;
    btVector3 lo = first->centre, hi = first->centre;
    for (const Leaf* l = first + 1; l < last; ++l) {
        lo.setMin(l->centre);
        hi.setMax(l->centre);
    }
    const int axis = (hi - lo).maxAxis();
    Leaf* mid = first + (last - first) / 2;
    std::nth_element(first, mid, last,
                     [axis](const Leaf& a, const Leaf& b) { return a.centre[axis] < b.centre[axis]; });
    btDbvtNode* a = Build(first, mid);
    btDbvtNode* b = Build(mid, last);
    return Join(a, b);
}

struct Found {
    btBroadphaseProxy* a;
    btBroadphaseProxy* b;
    int first;  // id of the new entry it is found for (the earlier one when both are new)
    int other;  // id of the other entry
};

struct CollectPairs final : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    int firstNew = 0;
    std::vector<Found> found;
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        if (na == nb) return;
        auto* a = static_cast<btBroadphaseProxy*>(na->data);
        auto* b = static_cast<btBroadphaseProxy*>(nb->data);
        int first = std::min(a->m_uniqueId, b->m_uniqueId);
        int other = std::max(a->m_uniqueId, b->m_uniqueId);
        if (first < firstNew) std::swap(first, other);
        found.push_back({a, b, first, other});
    }
};

}  // namespace

btBroadphaseProxy* FileProxy(btDbvtBroadphase& broadphase, const ProxyRequest& request,
                             btDispatcher* dispatcher) {
    btVector3 lo, hi;
    btDbvtVolume leaf;
    FilingBounds(*request.object, lo, hi, leaf);
    // The broadphase makes its leaf from the bounds it is given; the entry keeps the tight ones.
    const bool deferred = broadphase.m_deferedcollide;
    broadphase.m_deferedcollide = true;
    btBroadphaseProxy* proxy =
        broadphase.createProxy(leaf.Mins(), leaf.Maxs(), request.object->getCollisionShape()->getShapeType(),
                               request.object, request.group, request.mask, dispatcher);
    broadphase.m_deferedcollide = deferred;
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    request.object->setBroadphaseHandle(proxy);
    return proxy;
}

void FileProxies(btDbvtBroadphase& broadphase, std::span<const ProxyRequest> batch) {
    std::vector<Leaf> leaves;
    leaves.reserve(batch.size());
    btDbvtProxy*& stage = broadphase.m_stageRoots[broadphase.m_stageCurrent];
    const int firstNew = broadphase.m_gid + 1;
    for (const ProxyRequest& r : batch) {
        if (r.object->getBroadphaseHandle()) continue;  // filed already, or twice in the batch
        btVector3 lo, hi;
        btDbvtVolume volume;
        FilingBounds(*r.object, lo, hi, volume);
        // As the broadphase makes an entry, without its insertion into the tree.
        auto* proxy =
            new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(lo, hi, r.object, r.group, r.mask);
        proxy->stage = broadphase.m_stageCurrent;
        proxy->m_uniqueId = ++broadphase.m_gid;
        btDbvtNode* leaf = NewNode();
        leaf->volume = volume;
        leaf->data = proxy;
        leaf->childs[1] = nullptr;
        proxy->leaf = leaf;
        proxy->links[0] = nullptr;
        proxy->links[1] = stage;
        if (stage) stage->links[0] = proxy;
        stage = proxy;
        r.object->setBroadphaseHandle(proxy);
        leaves.push_back({volume.Center(), leaf});
    }
    if (leaves.empty()) return;
    btDbvtNode* root = Build(leaves.data(), leaves.data() + leaves.size());

    // The pairs go into the cache in the batch's order, as they would one object at a time:
    // contact manifolds are made in that order at the next step, and objects made one after
    // another lie next to each other in memory.
    CollectPairs collect;
    collect.firstNew = firstNew;
    btDbvt& moving = broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    btDbvt& fixed = broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
    moving.collideTT(root, root, collect);
    moving.collideTT(root, moving.m_root, collect);
    fixed.collideTT(root, fixed.m_root, collect);
    std::sort(collect.found.begin(), collect.found.end(), [](const Found& x, const Found& y) {
        return x.first != y.first ? x.first < y.first : x.other < y.other;
    });
    for (const Found& f : collect.found) broadphase.m_paircache->addOverlappingPair(f.a, f.b);

    moving.m_root = moving.m_root ? Join(moving.m_root, root) : root;
    moving.m_leaves += static_cast<int>(leaves.size());
}

}  // namespace engine::physics
