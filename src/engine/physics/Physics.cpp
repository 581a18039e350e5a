/*
 * Answers game queries by passing them to the world of the installed PhysicsSystem and turning the
 * results back into engine types. A query first goes through Ready, which syncs moved transforms,
 * then builds a filter from the layer mask and trigger choice, runs in the world, and has its hits
 * or collider ids mapped to Collider pointers. Settings skip the sync, because they do not depend
 * on where anything is. Without a system, setters do nothing and getters return fixed defaults.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

// Called back through the filter with the collider's user pointer. It reads the layer from the
// object itself, because the copy stored in the world is refreshed only before a step; a layer
// changed earlier in the frame thus counts at once.
int LiveLayer(void* user) {
    return static_cast<Collider*>(user)->gameObject()->layer();
}

// The system, synced for a query; null without physics.
PhysicsSystem* Ready() {
    PhysicsSystem* s = PhysicsSystem::Instance();
    // Cheap to call before each query: the sync returns early when no transform has changed and
    // nothing is marked dirty.
    if (s) s->SyncTransforms();
    return s;
}

physics::QueryFilter Filter(const PhysicsSystem& s, int layerMask, QueryTriggerInteraction triggers) {
    physics::QueryFilter f;
    // The cast keeps all 32 bits. DefaultRaycastLayers is ~4, which becomes 0xFFFFFFFB, so only
    // layer 2 is left out; AllLayers becomes 0xFFFFFFFF.
    f.layerMask = static_cast<uint32_t>(layerMask);
    // The query's own choice wins; the global switch counts only for UseGlobal, and any other
    // value leaves triggers out.
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && s.queriesHitTriggers);
    f.layerOf = &LiveLayer;
    return f;
}

RaycastHit ToHit(const physics::RayHit& h) {
    RaycastHit hit;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.triangleIndex = h.triangleIndex;
    // The user pointer is the Collider* that PhysicsSystem::DescFor stored when it described the
    // collider, so the cast must name exactly that type.
    hit.collider = static_cast<Collider*>(h.user);
    return hit;
}

// Keeps the order in which the world returned the hits.
std::vector<RaycastHit> ToHits(const std::vector<physics::RayHit>& hits) {
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (const physics::RayHit& h : hits) out.push_back(ToHit(h));
    return out;
}

std::vector<Collider*> ToColliders(const physics::PhysicsWorld& w,
                                   const std::vector<physics::ColliderId>& ids) {
    std::vector<Collider*> out;
    out.reserve(ids.size());
    // The ids are resolved straight after the query, before game code can run and remove a
    // collider.
    for (physics::ColliderId id : ids) out.push_back(static_cast<Collider*>(w.GetColliderUser(id)));
    return out;
}

// Layers index the bits of a 32-bit mask, so 0 and 31 pass while -1 and 32 are logged and refused.
bool ValidLayer(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Debug::LogErrorFormat("Physics: layer {} is not between 0 and 31", layer);
    return false;
}

}  // namespace

Vector3 Physics::gravity() {
    PhysicsSystem* s = PhysicsSystem::Instance();
    // Without a system this reports a default pull of 9.81 downwards, not whatever an earlier
    // SetGravity asked for, since that call had nowhere to store it.
    return s ? s->world().gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->world().SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    PhysicsSystem* s = PhysicsSystem::Instance();
    return !s || s->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    // The world stores whether two layers collide, the opposite of ignore, hence the negation here
    // and in the getter.
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->world().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsSystem* s = PhysicsSystem::Instance();
    // A bad layer reads as "not ignored" and, unlike in the setter, is not logged.
    if (!s || layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !s->world().LayersCollide(layer1, layer2);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The hit is filled and dropped; sharing the full overload keeps both answers the same.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = Ready();
    if (!s) return false;
    physics::RayHit h;
    if (!s->world().Raycast(origin, direction, maxDistance, Filter(*s, layerMask, triggers), &h))
        return false;
    // Written only on success, so after a miss the caller's hit still holds its former contents.
    hit = ToHit(h);
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    // The segment's length caps the ray: from (1, 0, 0) to (1, 0, 5), d is (0, 0, 5) and the limit
    // is 5, so nothing beyond end is reported.
    return Raycast(start, d, hit, d.magnitude(), layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsSystem* s = Ready();
    if (!s) return {};
    std::vector<physics::RayHit> hits;
    s->world().RaycastAll(origin, direction, maxDistance, Filter(*s, layerMask, triggers), hits);
    return ToHits(hits);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = Ready();
    if (!s) return false;
    physics::RayHit h;
    if (!s->world().SphereCast(origin, radius, direction, maxDistance, Filter(*s, layerMask, triggers), &h))
        return false;
    hit = ToHit(h);
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    PhysicsSystem* s = Ready();
    if (!s) return {};
    std::vector<physics::RayHit> hits;
    s->world().SphereCastAll(ray.origin, radius, ray.direction, maxDistance, Filter(*s, layerMask, triggers),
                             hits);
    return ToHits(hits);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsSystem* s = Ready();
    if (!s) return {};
    std::vector<physics::ColliderId> ids;
    s->world().OverlapSphere(center, radius, Filter(*s, layerMask, triggers), ids);
    return ToColliders(s->world(), ids);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsSystem* s = Ready();
    if (!s) return {};
    std::vector<physics::ColliderId> ids;
    s->world().OverlapBox(center, halfExtents, orientation, Filter(*s, layerMask, triggers), ids);
    return ToColliders(s->world(), ids);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = Ready();
    if (!s) return {};
    std::vector<physics::ColliderId> ids;
    s->world().OverlapCapsule(point0, point1, radius, Filter(*s, layerMask, triggers), ids);
    return ToColliders(s->world(), ids);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    PhysicsSystem* s = Ready();
    // The null test must come first, because both the world and the filter are reached through s.
    return s && s->world().CheckSphere(center, radius, Filter(*s, layerMask, triggers));
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = Ready();
    return s && s->world().CheckBox(center, halfExtents, orientation, Filter(*s, layerMask, triggers));
}

void Physics::SyncTransforms() {
    // Ready does the sync, and its result is not needed; without a system this does nothing.
    Ready();
}

void Physics::DrawDebugLines(const DebugLine& line) {
    PhysicsSystem* s = Ready();
    // Calling an empty std::function throws, so an unset callback ends here before any drawing
    // starts.
    if (!s || !line) return;
    // Adapts the callback to the sink interface of the world. It keeps only a reference to line,
    // so it must not outlive this call.
    struct Sink final : physics::DebugLineSink {
        const DebugLine& line;
        explicit Sink(const DebugLine& l) : line(l) {}
        void Line(const Vector3& from, const Vector3& to, const Color& color) override {
            line(from, to, color);
        }
    } sink(line);
    s->world().DebugDraw(sink);
}

}  // namespace engine
