#pragma once
// Broadphase entries for objects that join the world, one at a time or many at once.
//
// An object is filed with the bounds the next step would give it, and an object the step moves
// gets the broadphase's usual margin around them, so that the step finds its entry up to date
// instead of taking it out of the tree, putting it back and looking for its pairs again.
//
// A large batch (a scene loading) is not inserted one entry at a time: each insertion walks the
// tree from its root, a cache miss per level once the tree outgrows the cache. Its entries are
// built into one tree by splitting the batch in space, hung beside the tree of moving objects,
// and their pairs are found by walking that tree against itself and the existing ones.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <span>

namespace engine::physics {

struct ProxyRequest {
    btCollisionObject* object = nullptr;
    int group = 0, mask = 0;
};

// Files one object (its pairs are the caller's to find).
btBroadphaseProxy* FileProxy(btDbvtBroadphase& broadphase, const ProxyRequest& request,
                             btDispatcher* dispatcher);

// Files every object of `batch` that has no entry yet and adds the pairs the new entries are in
// to the broadphase's pair cache.
void FileProxies(btDbvtBroadphase& broadphase, std::span<const ProxyRequest> batch);

}  // namespace engine::physics
