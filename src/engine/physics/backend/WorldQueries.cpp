// Ray casts, sphere casts, overlap tests, closest points, bounds and debug lines.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/backend/BulletConvert.h"
#include "engine/physics/backend/WorldImpl.h"

namespace engine::physics {
namespace {

// Queries start from their origin: a ray or sweep that begins inside a collider does not
// report it, and a hit must lie at least this far along.
constexpr btScalar kStartSlop = btScalar(1e-5);

bool ValidDirection(const Vector3& d, btVector3& unit) {
    unit = ToBt(d);
    const btScalar len = unit.length();
    // The negated comparison also turns away NaN, which fails every ordering test; isfinite turns
    // away infinite lengths. Callers then report no hit.
    if (!(len > btScalar(1e-8)) || !std::isfinite(len)) return false;
    unit /= len;
    return true;
}

btScalar ClampDistance(float maxDistance) {
    // An "infinite" ray is cut at a length Bullet's float arithmetic still handles.
    constexpr btScalar kFar = btScalar(1e6);
    // NaN, zero and negative distances all become 0, which the callers treat as nothing to search.
    // Infinity passes this test and is cut to kFar below.
    if (!(maxDistance > 0.0f)) return 0;
    return std::min(btScalar(maxDistance), kFar);
}

// Keeps the nearest accepted hit per collider; with `all` false only the nearest overall.
class HitList {
public:
    explicit HitList(bool all) : m_All(all) {}
    void Offer(const RayHit& hit) {
        // In nearest-only mode the list holds at most one entry, replaced when a closer hit
        // arrives. On equal distances the earlier one stays.
        if (!m_All) {
            if (m_Hits.empty())
                m_Hits.push_back(hit);
            else if (hit.distance < m_Hits[0].distance)
                m_Hits[0] = hit;
            return;
        }
        // One collider can be offered several times, for example once per mesh triangle the ray
        // crosses. Offers at 4 and then 2.5 for the same collider leave a single entry at 2.5.
        for (RayHit& h : m_Hits)
            if (h.collider == hit.collider) {
                if (hit.distance < h.distance) h = hit;
                return;
            }
        m_Hits.push_back(hit);
    }
    std::vector<RayHit>& hits() { return m_Hits; }

private:
    bool m_All;
    std::vector<RayHit> m_Hits;
};

// What ray casts and sweeps share: the filter, the path and the hits kept so far. `Base` is
// Bullet's ray or convex result callback.
template <class Base>
struct PathCallback : Base {
    PathCallback(PhysicsWorld::Impl& w, const QueryFilter& f, const btVector3& from, const btVector3& to,
                 bool all)
        : world(w), filter(f), from(from), to(to), length((to - from).length()), hits(all), all(all) {}
    // Replaces Bullet's own group and mask test with the query filter. This is a coarse check per
    // collision object; Offer repeats the filter for the exact collider that was hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.ObjectMayPassQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }

    // Takes one result `fraction` along the path and returns what Bullet wants back from
    // addSingleResult.
    btScalar Offer(const btCollisionObject* object, btScalar fraction, const btVector3& point,
                   const btVector3& normal, bool normalInWorldSpace,
                   const btCollisionWorld::LocalShapeInfo* info) {
        // For a compound Bullet stores the child number in m_triangleIndex, and ColliderOf uses it
        // to find the collider. -1 stands for a result without shape info.
        const int part = info ? info->m_triangleIndex : -1;
        ColliderId id;
        ColliderRec* c = world.ColliderOf(object, part, &id);
        // A ray or sweep that starts overlapping a collider ignores it.
        if (!c || !world.PassesQuery(*c, filter) || fraction * length < kStartSlop)
            return this->m_closestHitFraction;
        // The fraction runs from 0 to 1 along the path, so a hit at 0.25 on a path of length 20
        // lies at distance 5.
        RayHit hit;
        hit.collider = id;
        hit.body = c->body;
        hit.user = c->user;
        hit.distance = fraction * length;
        hit.point = ToEngine(point);
        // A local normal is only rotated into world space, as a direction has no position. The
        // length check keeps a zero normal from being divided by zero.
        btVector3 n = normalInWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
        if (n.length2() > btScalar(1e-12)) n.normalize();
        hit.normal = ToEngine(n);
        // The index is passed on for mesh colliders only, since for a compound child the same
        // field would hold the child number.
        if (c->shape.type() == ShapeType::TriangleMesh && info) hit.triangleIndex = info->m_triangleIndex;
        hits.Offer(hit);
        // A ray callback also keeps the object it took, for Bullet's hasHit().
        if constexpr (std::is_base_of_v<btCollisionWorld::RayResultCallback, Base>)
            this->m_collisionObject = object;
        // Leaving m_closestHitFraction alone keeps the path at full length, so colliders behind
        // this one are still reported. In nearest-only mode the shortened fraction lets Bullet
        // skip whatever lies farther away.
        if (all) return this->m_closestHitFraction;  // keep looking
        this->m_closestHitFraction = fraction;
        return fraction;
    }

    PhysicsWorld::Impl& world;
    QueryFilter filter;
    btVector3 from, to;
    btScalar length;
    HitList hits;
    bool all;
};

struct RayCallback final : PathCallback<btCollisionWorld::RayResultCallback> {
    RayCallback(PhysicsWorld::Impl& w, const QueryFilter& f, const btVector3& from, const btVector3& to,
                bool all)
        : PathCallback(w, f, from, to, all) {
        // Mesh colliders are hit from their front side only.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // A ray result carries no hit point, so it is worked out from the fraction: from x = 0 to x =
    // 10, a fraction of 0.25 gives x = 2.5.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        return Offer(r.m_collisionObject, r.m_hitFraction, from.lerp(to, r.m_hitFraction), r.m_hitNormalLocal,
                     normalInWorldSpace, r.m_localShapeInfo);
    }
};

struct SweepCallback final : PathCallback<btCollisionWorld::ConvexResultCallback> {
    using PathCallback::PathCallback;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Bullet's "local" hit point of a sweep is in world space.
        return Offer(r.m_hitCollisionObject, r.m_hitFraction, r.m_hitPointLocal, r.m_hitNormalLocal,
                     normalInWorldSpace, r.m_localShapeInfo);
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    // Works in two modes: with out it collects ids, with any it only notes that something
    // overlaps. Either pointer may be null.
    OverlapCallback(PhysicsWorld::Impl& w, const QueryFilter& f, const btCollisionObject* probe,
                    std::vector<ColliderId>* out, bool* any)
        : world(w), filter(f), probe(probe), out(out), any(any) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Once a yes/no query has its answer, the remaining objects are skipped before their
        // shapes are tested.
        if (any && *any) return false;
        return world.ObjectMayPassQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points that are close but still apart; a positive distance is a
        // gap, not an overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe may come in as either side of the contact, so the other side is found by
        // comparing objects.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderId id;
        ColliderRec* c = nullptr;
        const btCollisionObject* object = other->getCollisionObject();
        // An object that stands for one collider names it directly. A body's object may hold
        // several, so there the touched child shape tells which one it is.
        if (object->getUserIndex() == kKindCollider)
            c = world.ColliderOf(object, -1, &id);
        else
            c = world.ColliderFromShape(other->getCollisionShape(), &id);  // a compound child
        if (!c || !world.PassesQuery(*c, filter)) return 0;
        if (any) *any = true;
        // Every contact point adds the id again; Impl::Overlap removes the repeats.
        if (out) out->push_back(id);
        return 0;
    }

    PhysicsWorld::Impl& world;
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<ColliderId>* out;
    bool* any;
};

void SortHits(std::vector<RayHit>& hits) {
    // Equal distances are ordered by collider index, so the result does not depend on the order in
    // which Bullet found the hits.
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider.index < b.collider.index;
    });
}

}  // namespace

// A quick test that may let too much through but leaves the final word to PassesQuery. A body
// whose solidLayers are 0b0110 passes a mask of 0b0100 because one of its layers matches, even if
// the collider hit later is on the other one.
bool PhysicsWorld::Impl::ObjectMayPassQuery(const btCollisionObject* o, const QueryFilter& f) {
    const int kind = o->getUserIndex();
    if (kind == kKindBody) {
        const BodyRec* b = bodies.AtSlot(static_cast<uint32_t>(o->getUserIndex2()));
        if (!b || b->solidCount == 0) return false;
        return f.layerOf || (b->solidLayers & f.layerMask) != 0;  // live layers: decided per collider
    }
    if (kind == kKindCollider) {
        const ColliderRec* c = colliders.AtSlot(static_cast<uint32_t>(o->getUserIndex2()));
        return c && PassesQuery(*c, f);
    }
    // Objects of any other kind are invisible to queries.
    return false;
}

// Shared by the Overlap and Check methods. The probe is a temporary object that is never added to
// the world, so it cannot show up in other queries. When any is given, the caller must set it to
// false first, because the callback reads it before testing each object.
void PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const btTransform& at, const QueryFilter& filter,
                                 std::vector<ColliderId>* out, bool* any) {
    RefreshAabbsForQuery();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCallback cb(*this, filter, &probe, out, any);
    world->contactTest(&probe, cb);
    if (out) {
        // std::unique only drops neighbours that are equal, so the ids have to be sorted first.
        // Sorting also gives callers a stable order.
        std::sort(out->begin(), out->end(), [](ColliderId a, ColliderId b) { return a.index < b.index; });
        out->erase(std::unique(out->begin(), out->end()), out->end());
    }
}

void PhysicsWorld::Impl::Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                               const QueryFilter& filter, std::vector<RayHit>& hits, bool all) {
    RefreshAabbsForQuery();
    SweepCallback cb(*this, filter, from, to, all);
    // Both ends have the identity rotation, so the shape slides without turning.
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    world->convexSweepTest(&shape, a, b, cb, 0);
    // Replaces whatever was in hits. The order is the one in which the hits were found;
    // SphereCastAll sorts afterwards.
    hits = std::move(cb.hits.hits());
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           const QueryFilter& filter, RayHit* hit) const {
    btVector3 dir;
    const btScalar length = ClampDistance(maxDistance);
    // Bad input is turned away before the bounds are refreshed, and on every false return the
    // caller's hit is left untouched.
    if (!ValidDirection(direction, dir) || length <= 0) return false;
    m->RefreshAabbsForQuery();
    // The direction is a unit vector by now, so its original length has no effect on the reach:
    // (0, 0, 5) with maxDistance 20 ends 20 units away, not 100.
    const btVector3 from = ToBt(origin), to = from + dir * length;
    RayCallback cb(*m, filter, from, to, false);
    m->world->rayTest(from, to, cb);
    if (cb.hits.hits().empty()) return false;
    if (hit) *hit = cb.hits.hits()[0];
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              const QueryFilter& filter, std::vector<RayHit>& hits) const {
    // Cleared before the input is checked, so results of an earlier call never survive a rejected
    // one.
    hits.clear();
    btVector3 dir;
    const btScalar length = ClampDistance(maxDistance);
    if (!ValidDirection(direction, dir) || length <= 0) return;
    m->RefreshAabbsForQuery();
    const btVector3 from = ToBt(origin), to = from + dir * length;
    RayCallback cb(*m, filter, from, to, true);
    m->world->rayTest(from, to, cb);
    hits = std::move(cb.hits.hits());
    SortHits(hits);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, const QueryFilter& filter, RayHit* hit) const {
    btVector3 dir;
    const btScalar length = ClampDistance(maxDistance);
    // The negated comparison rejects a NaN radius as well as a negative one. Zero is allowed and
    // raised to 1e-4 below, so the sphere keeps some size.
    if (!ValidDirection(direction, dir) || length <= 0 || !(radius >= 0.0f)) return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    std::vector<RayHit> hits;
    m->Sweep(sphere, ToBt(origin), ToBt(origin) + dir * length, filter, hits, false);
    if (hits.empty()) return false;
    // The distance is how far the centre travels, not how far away the surface is: a sphere of
    // radius 0.5 moving straight at a wall 10 units off stops at about 9.5.
    if (hit) *hit = hits[0];
    return true;
}

void PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                 float maxDistance, const QueryFilter& filter,
                                 std::vector<RayHit>& hits) const {
    hits.clear();
    btVector3 dir;
    const btScalar length = ClampDistance(maxDistance);
    if (!ValidDirection(direction, dir) || length <= 0 || !(radius >= 0.0f)) return;
    btSphereShape sphere(std::max(radius, 1e-4f));
    m->Sweep(sphere, ToBt(origin), ToBt(origin) + dir * length, filter, hits, true);
    SortHits(hits);
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                                 std::vector<ColliderId>& out) const {
    out.clear();
    if (!(radius >= 0.0f)) return;
    btSphereShape sphere(std::max(radius, 1e-4f));
    m->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), filter, &out, nullptr);
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                              const QueryFilter& filter, std::vector<ColliderId>& out) const {
    out.clear();
    // Negative half extents count by their size, and a flat box gets at least 1e-4 on each axis.
    btVector3 half = ToBt(halfExtents).absolute();
    half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
    btBoxShape box(half);
    // Bullet's box margin lies inside the half extents, so it must stay smaller than the thinnest
    // one. A half extent of 0.02 caps it at 0.005.
    box.setMargin(std::min(box.getMargin(), half[half.minAxis()] * btScalar(0.25)));
    m->Overlap(box, btTransform(ToBt(rotation), ToBt(center)), filter, &out, nullptr);
}

void PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                  const QueryFilter& filter, std::vector<ColliderId>& out) const {
    out.clear();
    if (!(radius >= 0.0f)) return;
    const btVector3 a = ToBt(point0), b = ToBt(point1);
    btVector3 axis = b - a;
    const btScalar len = axis.length();
    btQuaternion rot = btQuaternion::getIdentity();
    // The two points are the centres of the round ends. When they coincide there is no direction
    // to turn towards, and the capsule with its zero height is simply a sphere.
    if (len > btScalar(1e-6)) {
        // Bullet's capsule runs along Y.
        const btVector3 up(0, 1, 0);
        const btVector3 dir = axis / len;
        // The turn from Y to dir goes about their cross product by the angle between them: for dir
        // = (1, 0, 0) that is 90 degrees about (0, 0, -1). The cross product vanishes when dir is
        // parallel to Y, so pointing straight down is handled apart as a half turn about X.
        const btVector3 cross = up.cross(dir);
        if (cross.length2() > btScalar(1e-12))
            rot = btQuaternion(cross.normalized(), btAcos(btClamped(up.dot(dir), btScalar(-1), btScalar(1))));
        else if (up.dot(dir) < 0)
            rot = btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    }
    // Bullet's height leaves out the round ends: points 2 apart with radius 0.5 make a capsule 3
    // long overall.
    btCapsuleShape capsule(std::max(radius, 1e-4f), len);
    m->Overlap(capsule, btTransform(rot, (a + b) * btScalar(0.5)), filter, &out, nullptr);
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, const QueryFilter& filter) const {
    if (!(radius >= 0.0f)) return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    bool any = false;
    // Passing any instead of a list lets the search stop testing objects after the first overlap.
    m->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), filter, nullptr, &any);
    return any;
}

bool PhysicsWorld::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                            const QueryFilter& filter) const {
    btVector3 half = ToBt(halfExtents).absolute();
    half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
    btBoxShape box(half);
    // Same margin cap as in OverlapBox; keep the two alike so that both methods agree on what
    // overlaps.
    box.setMargin(std::min(box.getMargin(), half[half.minAxis()] * btScalar(0.25)));
    bool any = false;
    m->Overlap(box, btTransform(ToBt(rotation), ToBt(center)), filter, nullptr, &any);
    return any;
}

Bounds PhysicsWorld::GetColliderBounds(ColliderId id) const {
    // Pending changes are applied first, and the box is then computed from the shape itself, so
    // the broadphase bounds need no refresh.
    m->FlushDirty();
    const ColliderRec* c = m->colliders.Get(id);
    if (!c) return {};
    const btTransform t = m->ColliderWorldTransform(*c);
    // A live collider without a shape still has a position, so its bounds shrink to that point. A
    // dead id gets default bounds instead.
    if (c->shape.empty() || !c->shape.shape()) return Bounds(ToEngine(t.getOrigin()), Vector3{});
    btVector3 lo, hi;
    c->shape.shape()->getAabb(t, lo, hi);
    return Bounds::FromMinMax(ToEngine(lo), ToEngine(hi));
}

// A point inside a box, sphere, capsule or hull is its own closest point and is returned as given.
// The same goes for a dead id or a collider without a shape.
Vector3 PhysicsWorld::ClosestPoint(ColliderId id, const Vector3& point) const {
    m->FlushDirty();
    const ColliderRec* c = m->colliders.Get(id);
    if (!c || c->shape.empty() || !c->shape.shape()) return point;
    const btTransform t = m->ColliderWorldTransform(*c);
    // Box, sphere and capsule are solved in the collider's local space, where they are centred on
    // the origin, and the result is carried back through t.
    const btVector3 p = t.invXform(ToBt(point));
    const btCollisionShape* shape = c->shape.shape();
    switch (c->shape.type()) {
        case ShapeType::Box: {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            btVector3 q = p;
            // Clamps each axis on its own: half extents of 1 turn (3, 0.5, -2) into (1, 0.5, -1).
            // If nothing changed, the point was inside, and returning the original avoids rounding
            // from the trip to local space and back.
            q.setMax(-half);
            q.setMin(half);
            return q == p ? point : ToEngine(t * q);
        }
        case ShapeType::Sphere: {
            const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            const btScalar len = p.length();
            // Also guards the division below, since a point at the centre has length 0 and leaves
            // here.
            if (len <= r) return point;
            return ToEngine(t * (p * (r / len)));
        }
        case ShapeType::Capsule: {
            auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const int axis = capsule->getUpAxis();
            const btScalar r = capsule->getRadius(), hh = capsule->getHalfHeight();
            btVector3 onAxis(0, 0, 0);
            // Finds the nearest point on the capsule's inner segment; from there it is the sphere
            // case. With radius 0.5 and half height 1 along Y, (0, 3, 0) clamps to (0, 1, 0), and
            // the result is (0, 1.5, 0).
            onAxis[axis] = btClamped(p[axis], -hh, hh);
            const btVector3 d = p - onAxis;
            const btScalar len = d.length();
            if (len <= r) return point;
            return ToEngine(t * (onAxis + d * (r / len)));
        }
        case ShapeType::ConvexHull: {
            // A sphere of radius 0 stands in for the point, so GJK measures the distance from the
            // point to the hull.
            btSphereShape probe(0);
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver epa;
            // The collector receives the contact point on the second shape, so the hull has to be
            // passed second.
            btGjkPairDetector gjk(&probe, static_cast<const btConvexShape*>(shape), &simplex, &epa);
            btGjkPairDetector::ClosestPointInput input;
            input.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(point));
            input.m_transformB = t;
            btPointCollector result;
            gjk.getClosestPoints(input, result, nullptr);
            // A distance of zero or less means the point touches the hull or is inside it.
            if (!result.m_hasResult || result.m_distance <= 0) return point;
            return ToEngine(result.m_pointInWorld);
        }
        case ShapeType::TriangleMesh: {
            // Works with the mesh's world bounds rather than its triangles, so the result lies on
            // or in that box and not necessarily on the surface. A point already within the bounds
            // keeps its position.
            btVector3 lo, hi;
            shape->getAabb(t, lo, hi);
            btVector3 q = ToBt(point);
            q.setMax(lo);
            q.setMin(hi);
            return ToEngine(q);
        }
    }
    return point;
}

// --- debug lines ----------------------------------------------------------------------------

namespace {

class LineForwarder final : public btIDebugDraw {
public:
    explicit LineForwarder(DebugLineSink& sink) : m_Sink(sink) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        m_Sink.Line(ToEngine(from), ToEngine(to), Color{color.x(), color.y(), color.z(), 1.0f});
    }
    void drawContactPoint(const btVector3& p, const btVector3& normal, btScalar distance, int,
                          const btVector3& color) override {
        // A penetrating contact has a negative distance, so a minimum length of 0.05 keeps its
        // line visible and pointing along the normal.
        drawLine(p, p + normal * std::max(distance, btScalar(0.05)), color);
    }
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { m_Mode = mode; }
    int getDebugMode() const override { return m_Mode; }

private:
    DebugLineSink& m_Sink;
    // These flags make Bullet draw shapes, constraints and their limits, but not contact points or
    // bounding boxes.
    int m_Mode = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
};

}  // namespace

void PhysicsWorld::DebugDraw(DebugLineSink& sink) const {
    m->RefreshAabbsForQuery();
    LineForwarder forwarder(sink);
    m->world->setDebugDrawer(&forwarder);
    m->world->debugDrawWorld();
    // The forwarder lives on this stack frame, so the world must drop its pointer before the
    // method returns.
    m->world->setDebugDrawer(nullptr);
}

}  // namespace engine::physics
