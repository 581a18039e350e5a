// World set-up, bodies and colliders.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/backend/BulletConvert.h"
#include "engine/physics/backend/PairFilter.h"
#include "engine/physics/backend/WorldImpl.h"

namespace engine::physics {
namespace {

// Rest thresholds close to "speed about 0.1 m/s"; Bullet's defaults (0.8 m/s) freeze bodies
// that are still visibly sliding.
constexpr btScalar kSleepLinear = btScalar(0.1);
constexpr btScalar kSleepAngular = btScalar(0.1);
// How long a body stands still before it sleeps; a dynamic body's is Bullet's (gDeactivationTime).
constexpr float kStillSeconds = 2.0f;
// Bullet reads mass 0 as a fixed object, so a dynamic body's mass is kept above zero by this
// floor.
constexpr float kMinMass = 1e-6f;
// Bullet multiplies the frictions of two objects; this gives the engine's default 0.6 for a pair.
constexpr btScalar kFriction = btScalar(0.7745967);

// Turns each axis into a plain switch: 0 freezes it, and any other value, 0.5 or -2 alike, becomes
// 1. The result is multiplied into velocities, where a fraction would scale them instead of
// locking the axis.
btVector3 SafeFactor(const Vector3& v) {
    return btVector3(v.x != 0.0f ? 1 : 0, v.y != 0.0f ? 1 : 0, v.z != 0.0f ? 1 : 0);
}

// Keeps layers usable as shift counts and as rows of the 32-entry matrix: 40 becomes 31 and -1
// becomes 0.
int LayerIndex(int layer) {
    return std::clamp(layer, 0, 31);
}

// The quaternions q and -q are the same rotation, so w may be near 1 or -1. Because w is the
// cosine of half the angle, this tolerance admits turns of up to about 0.003 radians.
bool IsIdentity(const btTransform& t) {
    const btScalar eps = btScalar(1e-6);
    return t.getOrigin().length2() < eps * eps && btFabs(btFabs(t.getRotation().w()) - 1) < eps;
}

}  // namespace

// --- Impl -----------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    filter = std::make_unique<PairFilter>();
    world = std::make_unique<EngineDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, btScalar(-9.81), 0));
    // Bullet keeps only the raw pointer, so the filter has to live as long as the pair cache may
    // call it.
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Only moving objects get new bounds each step; everything we move by hand is updated at once.
    world->setForceUpdateAllAabbs(false);
    // Every layer collides with every other until SetLayerMatrix says otherwise.
    layerMatrix.fill(~0u);
    // These callbacks are Bullet globals shared by all worlds. That works because the installed
    // check finds its world through the shapes' user pointers.
    PairFilter::InstallChildCallbacks();
}

// Constraints refer to the bodies they join, so joints go first. Collider objects and bodies then
// leave the world while it still exists, before the members that own them are destroyed.
PhysicsWorld::Impl::~Impl() {
    joints.ForEach([&](JointId, JointRec& j) { DropJointConstraint(j); });
    colliders.ForEach([&](ColliderId, ColliderRec& c) { RemoveStandalone(c); });
    bodies.ForEach([&](BodyId, BodyRec& b) {
        if (EngineDynamicsWorld::InWorld(b.rb.get())) world->removeRigidBody(b.rb.get());
    });
}

// Looks a collider up by the slot stored in its shape. The user index holds slot + 1, so 5 means
// slot 4, while 0 and Bullet's default of -1 give null. The user pointer must name this world,
// since slots of another world would mean other colliders. `id` is written only when a collider is
// found.
ColliderRec* PhysicsWorld::Impl::ColliderFromShape(const btCollisionShape* shape, ColliderId* id) {
    if (!shape || shape->getUserPointer() != this) return nullptr;
    int slot = shape->getUserIndex() - 1;
    if (slot < 0) return nullptr;
    ColliderRec* c = colliders.AtSlot(static_cast<uint32_t>(slot));
    if (c && id) *id = colliders.IdAtSlot(static_cast<uint32_t>(slot));
    return c;
}

// Finds the collider behind one side of a contact. A collider's own object carries its slot
// directly. A body is resolved through its shape: `childIndex` picks the child of a compound and
// must be in range there, and it is ignored when the body uses a single shape.
ColliderRec* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex, ColliderId* id) {
    const int kind = object->getUserIndex();
    if (kind == kKindCollider) {
        uint32_t slot = static_cast<uint32_t>(object->getUserIndex2());
        ColliderRec* c = colliders.AtSlot(slot);
        if (c && id) *id = colliders.IdAtSlot(slot);
        return c;
    }
    if (kind != kKindBody) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return ColliderFromShape(shape, id);
}

// Joins the matrix rows of all the given layers: for layers 0 and 2 (bits 101) it returns row 0 |
// row 2. For a body with mixed layers this lets through pairs that only some of its solids want;
// ShapesMayTouch sorts those out child by child.
uint32_t PhysicsWorld::Impl::CollidesRow(uint32_t layers) const {
    uint32_t row = 0;
    for (int l = 0; l < 32; ++l)
        if (layers & (1u << l)) row |= layerMatrix[static_cast<size_t>(l)];
    return row;
}

// A collider on a living body follows that body. Without one, or with an id that no longer
// resolves, its own stored pose counts.
btTransform PhysicsWorld::Impl::ColliderObjectPose(const ColliderRec& c) const {
    if (const BodyRec* b = bodies.Get(c.body)) return b->Pose() * c.inBody;
    return c.objectPose;
}

// Adds the placement of the Bullet shape inside the collider's frame, which MoveHullFrame can
// change without the collider itself moving.
btTransform PhysicsWorld::Impl::ColliderWorldTransform(const ColliderRec& c) const {
    return ColliderObjectPose(c) * c.shape.offset();
}

// An object can be in the world and still wait in `unfiled` for its proxy, in which case there are
// no bounds to update yet.
void PhysicsWorld::Impl::UpdateAabb(btCollisionObject* o) {
    if (o->getBroadphaseHandle()) world->updateSingleAabb(o);
}

// Builds the bits that PairFilter reads. User index 2 holds the slot, so adding 1 gives the id's
// index: slot 6 yields 7, the same number ColliderFlags takes from `c.body.index`. Equal numbers
// are how the filter recognises a body and its own triggers, and 0 stands for no body.
int PhysicsWorld::Impl::BodyFlags(const BodyRec& b) const {
    int f = (b.rb->getUserIndex2() + 1) & objflags::kBodyMask;
    if (b.type == BodyType::Dynamic) f |= objflags::kDynamic;
    if (!b.detectCollisions) f |= objflags::kNoDetect;
    if (b.solidCount == 0) f |= objflags::kNoSolids;
    if (b.triggerCount > 0) f |= objflags::kHasTriggers;
    if (b.wasActive) f |= objflags::kWasActive;
    // Only solids count here, because a trigger carries the report flag on its own object.
    for (ColliderId cid : b.colliders)
        if (const ColliderRec* c = colliders.Get(cid); c && c->reportContacts && !c->trigger)
            f |= objflags::kReports;
    return f;
}

int PhysicsWorld::Impl::ColliderFlags(const ColliderRec& c) const {
    int f = 0;
    if (const BodyRec* b = bodies.Get(c.body)) {
        f = static_cast<int>(c.body.index) & objflags::kBodyMask;
        if (b->type == BodyType::Dynamic) f |= objflags::kDynamic;
        if (!b->detectCollisions) f |= objflags::kNoDetect;
    }
    if (c.trigger) f |= objflags::kTrigger;
    if (c.reportContacts) f |= objflags::kReports;
    return f;
}

// Replaces the report bit alone. The other bits stay as they were last set, even where the body's
// fields have changed since.
void PhysicsWorld::Impl::RefreshReportFlag(BodyRec& b) {
    const int keep = b.rb->getUserIndex3() & ~objflags::kReports;
    b.rb->setUserIndex3(keep | (BodyFlags(b) & objflags::kReports));
}

// Gives a collider a collision object of its own and puts it into the world: triggers, and solids
// without a body. It may be called again for an object that already exists, so everything
// depending on body, trigger state, layer or shape is set anew. An empty shape leaves the object
// prepared but outside the world.
void PhysicsWorld::Impl::AddStandalone(ColliderId id, ColliderRec& c) {
    if (!c.object) {
        c.object = PoolPtr<btCollisionObject>(objectPool.Make(), {&objectPool});
        c.object->setUserIndex(kKindCollider);
        c.object->setUserIndex2(static_cast<int>(id.index - 1));
        c.object->setFriction(kFriction);
    }
    btCollisionObject* o = c.object.get();
    o->setCollisionShape(c.shape.shape());
    // The object may be left from an earlier use, so the old flags are cleared before the new ones
    // are chosen.
    int flags = o->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Static objects rest; objects that follow a body are awake until the body sleeps (matched
    // before each step), so that pairs with resting bodies are checked while the body moves.
    o->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The object was just made active, and a resting kinematic body has to be awake with it.
    // Waking also puts the body on the list that later sends both to sleep.
    if (BodyRec* b = bodies.Get(c.body); b && b->type == BodyType::Kinematic) WakeKinematic(*b);
    const btTransform t = ColliderWorldTransform(c);
    o->setWorldTransform(t);
    o->setInterpolationWorldTransform(t);
    // The pair filter reads these bits when pairs are made, so they must be set before the object
    // gets its proxy.
    o->setUserIndex3(ColliderFlags(c));
    if (!c.objectInWorld && !c.shape.empty()) {
        // The group is the single bit of the layer (layer 3 gives 8), and the mask is that layer's
        // matrix row.
        world->addCollisionObject(o, static_cast<int>(1u << c.layer),
                                  static_cast<int>(layerMatrix[static_cast<size_t>(c.layer)]));
        c.objectInWorld = true;
        // The broadphase proxy is made later by FlushProxies, which can file many new objects
        // together.
        unfiled.push_back({{}, id});
    }
}

// Takes the object out of the world but keeps it for a later AddStandalone. An entry still waiting
// in `unfiled` does no harm, as FlushProxies skips colliders whose `objectInWorld` is false.
void PhysicsWorld::Impl::RemoveStandalone(ColliderRec& c) {
    if (c.object && c.objectInWorld) world->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}

// Moves the object to where its collider is now. Resting objects get their bounds at once, because
// the step refreshes only active ones. For active objects without `boundsNow` it just marks the
// bounds stale, so many moves share one update.
void PhysicsWorld::Impl::PlaceStandalone(ColliderRec& c, bool boundsNow) {
    if (!c.object) return;
    const btTransform t = ColliderWorldTransform(c);
    c.object->setWorldTransform(t);
    c.object->setInterpolationWorldTransform(t);
    if (!c.objectInWorld) return;
    if (boundsNow || !c.object->isActive())
        UpdateAabb(c.object.get());
    else
        aabbsStale = true;
}

// Makes the body let go of a shape that is about to be freed. If it is the body's own shape, the
// frame shape takes its place; otherwise matching children leave the compound. Mass and centre are
// not recomputed, so the caller marks the body dirty.
void PhysicsWorld::Impl::DetachShape(BodyRec& b, const btCollisionShape* shape) {
    btRigidBody* rb = b.rb.get();
    if (!shape) return;
    if (rb->getCollisionShape() == shape) {
        // Pair algorithms were made for the old shape.
        if (rb->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(), &dispatcher);
        rb->setCollisionShape(b.frameShape.get());
    } else if (b.compound) {
        // Bullet fills the gap of a removed child with the last one. Walking from the back means
        // that child has already been checked.
        for (int i = b.compound->getNumChildShapes() - 1; i >= 0; --i)
            if (b.compound->getChildShape(i) == shape) b.compound->removeChildShapeByIndex(i);
    }
}

// Puts off the rebuild, so several changes to one body cost a single one. The flag keeps the body
// from being listed twice.
void PhysicsWorld::Impl::MarkDirty(BodyId id) {
    BodyRec* b = bodies.Get(id);
    if (!b || b->dirty) return;
    b->dirty = true;
    dirtyBodies.push_back(id);
}

void PhysicsWorld::Impl::FlushDirty() {
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        BodyId id = dirtyBodies[i];
        // A direct RebuildBody clears the flag but leaves the entry in the list, and a body may
        // have been destroyed since. Both kinds of entry are skipped.
        if (BodyRec* b = bodies.Get(id); b && b->dirty) RebuildBody(id, *b);
    }
    dirtyBodies.clear();
}

// Derives everything Bullet needs from the body's colliders. Solids are gathered and their centre
// of mass found; then the frame shape (no solids), the solid's own shape (one, centred) or a
// compound is chosen. The body is moved to its new centre, and either filed again or just given
// new mass and bounds.
void PhysicsWorld::Impl::RebuildBody(BodyId, BodyRec& b, bool forceReAdd) {
    // Read before `b.com` changes: ComFrame(pose) below places the new centre of mass under the
    // same transform, so the body does not jump.
    const btTransform pose = b.Pose();

    struct Solid {
        ColliderRec* c;
        btTransform inBody;  // shape placement in the transform frame
    };
    std::vector<Solid> solids;
    solids.reserve(b.colliders.size());
    btScalar volume = 0;
    btVector3 weighted(0, 0, 0);
    uint32_t layers = 0;
    for (ColliderId cid : b.colliders) {
        ColliderRec* c = colliders.Get(cid);
        if (!c) continue;
        // Triggers and empty shapes keep -1, since they are no part of the body's shape.
        c->childIndex = -1;
        if (c->trigger || c->shape.empty()) continue;
        btTransform t = c->inBody * c->shape.offset();
        solids.push_back({c, t});
        // Tiny shapes still count, so a body of thin blades gets a sensible centre.
        btScalar v = std::max(c->shape.volume(), btScalar(1e-9));
        // The centre is the volume-weighted mean of the centroids: volume 1 at x = 0 and volume 3
        // at x = 4 give (0 + 12) / 4 = 3.
        weighted += (c->inBody * c->shape.centroid()) * v;
        volume += v;
        layers |= 1u << c->layer;
    }
    const btVector3 com = solids.empty() ? btVector3(0, 0, 0) : weighted / volume;
    // Has to come before ReAddBody and SyncBodyTriggers, which both read the count.
    CountTriggers(b);

    btCollisionShape* shape = b.frameShape.get();
    // Bullet puts a body's origin at its centre of mass, so the solids' placements are shifted by
    // -com.
    const btTransform toCom(btQuaternion::getIdentity(), -com);
    bool direct = solids.size() == 1 && IsIdentity(toCom * solids[0].inBody);
    if (solids.size() == 1 && !direct) {
        // A hull off the centre of mass (a cut piece's always is) takes the centre as its own
        // origin: a compound of one child costs every pair its child bookkeeping.
        ColliderRec* c = solids[0].c;
        // The argument is the centre of mass in the collider's own frame. Success changes the
        // shape's offset, so its placement is computed again.
        if (c->shape.MoveHullFrame(c->inBody.inverse() * btTransform(btQuaternion::getIdentity(), com))) {
            solids[0].inBody = c->inBody * c->shape.offset();
            direct = true;
        }
    }
    if (b.compound && (direct || solids.empty())) {
        // An unused compound must not keep pointers to shapes that may be freed.
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    }
    if (direct) {
        shape = solids[0].c->shape.shape();
        solids[0].c->childIndex = 0;
    } else if (!solids.empty()) {
        if (!b.compound)
            b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        btCompoundShape* compound = b.compound.get();
        // With the same shapes in the same order only the transforms are written, which spares
        // emptying and refilling the compound. Passing false puts off the bounds, and one
        // recalculateLocalAabb then serves all the children.
        bool sameChildren = compound->getNumChildShapes() == static_cast<int>(solids.size());
        for (size_t i = 0; sameChildren && i < solids.size(); ++i)
            sameChildren = compound->getChildShape(static_cast<int>(i)) == solids[i].c->shape.shape();
        if (sameChildren) {
            for (size_t i = 0; i < solids.size(); ++i)
                compound->updateChildTransform(static_cast<int>(i), toCom * solids[i].inBody, false);
            compound->recalculateLocalAabb();
        } else {
            while (compound->getNumChildShapes() > 0)
                compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
            for (Solid& s : solids) compound->addChildShape(toCom * s.inBody, s.c->shape.shape());
        }
        // These must match the compound's order, because a contact names a solid by its child
        // index.
        for (size_t i = 0; i < solids.size(); ++i) solids[i].c->childIndex = static_cast<int>(i);
        shape = compound;
    }

    btRigidBody* rb = b.rb.get();
    const bool shapeChanged = rb->getCollisionShape() != shape;
    const uint32_t collides = CollidesRow(layers);
    // Pairs are filtered only when they are made. They have to be made again if the layers, the
    // layers collided with, or the presence of solids has changed; the last of these flips
    // kNoSolids.
    const bool filterChanged = forceReAdd || shapeChanged || layers != b.solidLayers ||
                               collides != b.solidCollides || (b.solidCount == 0) != solids.empty();
    const bool comChanged = !(com == b.com);
    b.solidCount = static_cast<int>(solids.size());
    b.solidLayers = layers;
    b.solidCollides = collides;
    b.com = com;

    // Cached pair algorithms refer to the old shape, so they are dropped while it is still set.
    if (shapeChanged && rb->getBroadphaseHandle())
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(), &dispatcher);
    rb->setCollisionShape(shape);
    const btTransform comFrame = b.ComFrame(pose);
    rb->setWorldTransform(comFrame);
    rb->setInterpolationWorldTransform(comFrame);
    // If nothing the filter reads has changed, the existing pairs stay and only mass and bounds
    // are renewed.
    if (filterChanged) {
        ReAddBody(b);
    } else {
        ApplyMassProps(b);
        UpdateAabb(rb);
    }
    RefreshReportFlag(b);
    SyncBodyTriggers(b);
    // Bullet's constraint frames are relative to the centre of mass, so a shifted centre would
    // move every anchor.
    if (comChanged) RebuildJointsOf(b);
    b.dirty = false;
}

// Reads the inertia and the extents from the current collision shape. Callers therefore flush
// dirty bodies or set the new shape first.
void PhysicsWorld::Impl::ApplyMassProps(BodyRec& b) {
    btRigidBody* rb = b.rb.get();
    if (b.type == BodyType::Kinematic) {
        rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btScalar mass = std::max(b.mass, kMinMass);
        // A cube of side 1 has inertia m (1 + 1) / 12 = m / 6 about each axis, so a mass of 6
        // gives 1.
        btVector3 inertia(mass / 6, mass / 6, mass / 6);  // a unit cube, for bodies without solids
        if (b.solidCount > 0) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
    }
    rb->setLinearFactor(b.linearFactor);
    rb->setAngularFactor(b.angularFactor);
    rb->updateInertiaTensor();
    if (b.continuous && b.solidCount > 0) {
        btVector3 lo, hi;
        rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        btScalar smallest = std::min({ext.x(), ext.y(), ext.z()});
        // Bullet sweeps a body only when it moves farther than the threshold in one step. A 1 x 2
        // x 0.4 box gets a threshold of 0.2 and a sphere of radius 0.16, which fits inside its
        // thinnest side. A threshold of 0 turns the sweep off.
        rb->setCcdMotionThreshold(smallest * btScalar(0.5));
        rb->setCcdSweptSphereRadius(smallest * btScalar(0.4));
    } else {
        rb->setCcdMotionThreshold(0);
    }
}

void PhysicsWorld::Impl::ApplyDamping(BodyRec& b, float dt) {
    // The engine's drag slows a body by v /= 1 + drag * dt per step; Bullet multiplies by
    // (1 - damping)^dt. Same effect per step when damping = 1 - (1 / (1 + drag * dt))^(1 / dt).
    auto convert = [dt](float drag) -> btScalar {
        // Written as negated comparisons so that a NaN also ends up as no damping.
        if (!(drag > 0.0f) || !(dt > 0.0f)) return 0;
        // With drag 1 and dt 0.5 a step keeps 1 / 1.5 = 0.667 of the speed. The damping is then 1
        // - 0.667^2 = 0.556, and Bullet's 0.444^0.5 gives 0.667 again.
        double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
        return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
    };
    b.rb->setDamping(convert(b.drag), convert(b.angularDrag));
    // The converted value is right for this step length only, so the length is remembered with it.
    b.dampingDt = dt;
}

// Puts the body into the world, or updates it there, with its current type, shape and layers.
// Bullet files a body as moving or fixed when it is added (a kinematic body of mass 0 counts as
// fixed; FileAsMoving mends that); the rest can change in place, which spares the world a
// removal and a new broadphase entry.
void PhysicsWorld::Impl::ReAddBody(BodyRec& b) {
    btRigidBody* rb = b.rb.get();
    // Both bits are cleared first, as the type may have changed since the body was last filed.
    int flags = rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    if (b.useGravity)
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Mass comes before the body is added, because Bullet decides by it whether the body is fixed,
    // and before setGravity below, which turns the acceleration into a force using the mass.
    ApplyMassProps(b);
    ApplyDamping(b, lastDt);
    rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Must be current before RefindPairs, whose filter reads these bits.
    rb->setUserIndex3(BodyFlags(b));
    const int group = static_cast<int>(b.solidLayers), mask = static_cast<int>(b.solidCollides);
    if (!EngineDynamicsWorld::InWorld(rb)) {
        world->addRigidBody(rb, group, mask);
        unfiled.push_back({bodies.IdAtSlot(static_cast<uint32_t>(rb->getUserIndex2())), {}});
    } else {
        if (btBroadphaseProxy* proxy = rb->getBroadphaseHandle()) {
            // Pairs are filtered by layers and flags when they are made: they are made again.
            proxy->m_collisionFilterGroup = group;
            proxy->m_collisionFilterMask = mask;
            // RefindPairs searches with the proxy's stored bounds, so those are brought up to date
            // first.
            UpdateAabb(rb);
            pairCache.RefindPairs(broadphase, proxy, &dispatcher);
        }
        world->FileAsMoving(rb);
    }
    // Adding a body may hand it the world's gravity, so its own value is set afterwards.
    rb->setGravity(b.useGravity && b.type == BodyType::Dynamic ? world->getGravity() : btVector3(0, 0, 0));
    rb->forceActivationState(ACTIVE_TAG);
    rb->activate(true);
    // Registers the body for the rest check, as Bullet's own sleeping does not serve kinematic
    // bodies.
    if (b.type == BodyType::Kinematic) WakeKinematic(b);
}

// Keeps the count and the kHasTriggers bit in step. It must run whenever a trigger joins or leaves
// the body, because SyncBodyTriggers and MatchTriggerSleep do nothing at a count of 0.
void PhysicsWorld::Impl::CountTriggers(BodyRec& b) {
    b.triggerCount = 0;
    for (ColliderId cid : b.colliders)
        if (const ColliderRec* c = colliders.Get(cid); c && c->trigger) ++b.triggerCount;
    const int flags = b.rb->getUserIndex3() & ~objflags::kHasTriggers;
    b.rb->setUserIndex3(b.triggerCount > 0 ? flags | objflags::kHasTriggers : flags);
}

// Lists a body with a target pose or a pending acceleration. The flag keeps it to one entry,
// however many calls add to it.
void PhysicsWorld::Impl::Queue(BodyId id, BodyRec& b) {
    if (b.queued) return;
    b.queued = true;
    pendingBodies.push_back(id);
}

// Triggers are collision objects of their own, so Bullet does not carry them along when the body
// moves.
void PhysicsWorld::Impl::SyncBodyTriggers(BodyRec& b, bool boundsNow) {
    if (b.triggerCount == 0) return;
    for (ColliderId cid : b.colliders)
        if (ColliderRec* c = colliders.Get(cid); c && c->trigger) PlaceStandalone(*c, boundsNow);
}

// Restarts the rest timer at every move. `restWatched` says the body is already in
// `kinematicAwake`, so repeated moves add no second entry.
void PhysicsWorld::Impl::WakeKinematic(BodyRec& b) {
    b.stillSeconds = 0;
    if (!b.rb->isActive()) {
        b.rb->forceActivationState(ACTIVE_TAG);
        MatchTriggerSleep(b);
    }
    if (!b.restWatched) {
        b.restWatched = true;
        kinematicAwake.push_back(bodies.IdAtSlot(static_cast<uint32_t>(b.rb->getUserIndex2())));
    }
}

// Sends kinematic bodies to sleep once they have gone kStillSeconds without WakeKinematic: with a
// dt of 0.02 that is about 100 calls. Bodies that died or changed type simply leave the list.
void PhysicsWorld::Impl::SleepStillKinematics(float dt) {
    for (size_t i = 0; i < kinematicAwake.size();) {
        BodyRec* b = bodies.Get(kinematicAwake[i]);
        if (b && b->type == BodyType::Kinematic && b->restWatched) {
            b->stillSeconds += dt;
            if (b->stillSeconds < kStillSeconds) {
                ++i;
                continue;
            }
            // A resting body must not keep the velocity of its last move.
            b->rb->setLinearVelocity(btVector3(0, 0, 0));
            b->rb->setAngularVelocity(btVector3(0, 0, 0));
            b->rb->forceActivationState(ISLAND_SLEEPING);
            MatchTriggerSleep(*b);
        }
        if (b) b->restWatched = false;
        // The last entry takes the freed place, and `i` stays put so that it is looked at next.
        kinematicAwake[i] = kinematicAwake.back();
        kinematicAwake.pop_back();
    }
}

// Gives the body's triggers its own state. Awake ones get DISABLE_DEACTIVATION, so that Bullet
// does not put them to sleep by itself while the body is active.
void PhysicsWorld::Impl::MatchTriggerSleep(BodyRec& b) {
    if (b.triggerCount == 0) return;
    const int state = b.rb->isActive() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    for (ColliderId cid : b.colliders)
        if (ColliderRec* c = colliders.Get(cid);
            c && c->trigger && c->object && c->object->getActivationState() != state) {
            c->object->forceActivationState(state);
            // Bullet no longer updates a resting object's bounds: they are set where it stopped.
            if (state == ISLAND_SLEEPING && c->objectInWorld) UpdateAabb(c->object.get());
        }
}

namespace {

// Smaller batches are filed one by one.
constexpr size_t kBatchFrom = 64;

}  // namespace

// Makes the broadphase proxies of objects added since the last call. Ids are resolved only now, so
// anything destroyed or taken out meanwhile drops away, and layers set in between are the ones
// used.
void PhysicsWorld::Impl::FlushProxies() {
    if (unfiled.empty()) return;
    std::vector<ProxyRequest> batch;
    batch.reserve(unfiled.size());
    for (const Unfiled& u : unfiled) {
        if (BodyRec* b = bodies.Get(u.body)) {
            batch.push_back(
                {b->rb.get(), static_cast<int>(b->solidLayers), static_cast<int>(b->solidCollides)});
        } else if (ColliderRec* c = colliders.Get(u.collider); c && c->object && c->objectInWorld) {
            batch.push_back({c->object.get(), static_cast<int>(1u << c->layer),
                             static_cast<int>(layerMatrix[static_cast<size_t>(c->layer)])});
        }
    }
    unfiled.clear();
    // From 64 requests on, the world files them all together. Below that each proxy is made alone
    // and its overlaps are searched right after.
    if (batch.size() >= kBatchFrom) {
        world->CreateProxies(batch);
        return;
    }
    for (const ProxyRequest& r : batch)
        if (btBroadphaseProxy* proxy = world->CreateProxy(r.object, r.group, r.mask))
            pairCache.FindPairs(broadphase, proxy);
}

// Queries look at bounds, so pending changes are flushed first and bounds left stale by moved
// objects are renewed. Flushing comes first because it can itself leave bounds stale.
void PhysicsWorld::Impl::RefreshAabbsForQuery() {
    FlushAll();
    if (aabbsStale) {
        world->updateAabbs();
        aabbsStale = false;
    }
}

// --- world ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vector3& g) {
    m->world->setGravity(ToBt(g));
    // Bullet's own setGravity passes the new value on to active bodies only. Sleeping ones are
    // reached here, and they are woken so that they start to fall.
    m->bodies.ForEach([&](BodyId, BodyRec& b) {
        if (b.type == BodyType::Dynamic && b.useGravity) {
            b.rb->setGravity(ToBt(g));
            b.rb->activate(true);
        }
    });
}

Vector3 PhysicsWorld::gravity() const {
    return ToEngine(m->world->getGravity());
}

void PhysicsWorld::SetLayerMatrix(std::span<const uint32_t, 32> masks) {
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) {
            // A pair collides only when both rows agree, so a one-sided entry cannot sneak in.
            bool collide =
                ((masks[static_cast<size_t>(a)] >> b) & 1u) && ((masks[static_cast<size_t>(b)] >> a) & 1u);
            // If row 1 allows layer 2 but row 2 does not allow layer 1, the bit is cleared in both
            // rows.
            uint32_t& row = m->layerMatrix[static_cast<size_t>(a)];
            row = collide ? (row | (1u << b)) : (row & ~(1u << b));
        }
    // Existing pairs were accepted under the old matrix: put every object in again.
    m->colliders.ForEach([&](ColliderId id, ColliderRec& c) {
        if (c.objectInWorld) {
            m->RemoveStandalone(c);
            m->AddStandalone(id, c);
        }
    });
    m->FlushDirty();
    m->bodies.ForEach([&](BodyId id, BodyRec& b) { m->RebuildBody(id, b, true); });
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // Works on a copy, because SetLayerMatrix writes `layerMatrix` while it is still reading the
    // masks.
    std::array<uint32_t, 32> masks = m->layerMatrix;
    a = LayerIndex(a);
    b = LayerIndex(b);
    auto set = [&](int r, int c) {
        uint32_t& row = masks[static_cast<size_t>(r)];
        row = collide ? (row | (1u << c)) : (row & ~(1u << c));
    };
    set(a, b);
    set(b, a);
    SetLayerMatrix(masks);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return (m->layerMatrix[static_cast<size_t>(LayerIndex(a))] >> LayerIndex(b)) & 1u;
}

size_t PhysicsWorld::bodyCount() const {
    return m->bodies.Count();
}
size_t PhysicsWorld::colliderCount() const {
    return m->colliders.Count();
}
size_t PhysicsWorld::objectCount() const {
    // Filing is deferred, so the counts would miss waiting objects without this flush.
    m->FlushAll();
    return static_cast<size_t>(m->world->getNumCollisionObjects());
}
size_t PhysicsWorld::proxyCount() const {
    m->FlushAll();
    // Bullet's broadphase keeps two trees, one for moving and one for resting proxies, and a proxy
    // is a leaf in one of them.
    return static_cast<size_t>(m->broadphase.m_sets[0].m_leaves + m->broadphase.m_sets[1].m_leaves);
}
size_t PhysicsWorld::pairCount() const {
    m->FlushAll();
    return static_cast<size_t>(m->pairCache.getNumOverlappingPairs());
}

// --- bodies ---------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    BodyId id = m->bodies.Emplace();
    BodyRec& b = *m->bodies.Get(id);
    b.user = desc.user;
    b.type = desc.type;
    b.mass = std::max(desc.mass, kMinMass);
    b.drag = std::max(desc.drag, 0.0f);
    b.angularDrag = std::max(desc.angularDrag, 0.0f);
    b.useGravity = desc.useGravity;
    b.detectCollisions = desc.detectCollisions;
    b.continuous = desc.continuous;
    b.maxAngularVelocity = desc.maxAngularVelocity;
    b.linearFactor = SafeFactor(desc.linearFactor);
    b.angularFactor = SafeFactor(desc.angularFactor);
    // The body starts without solids, so this shape stands in until RebuildBody picks another.
    b.frameShape = std::make_unique<BodyFrameShape>(id.index - 1);
    // Mass and inertia of 1 are placeholders; ReAddBody sets the real ones through ApplyMassProps.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.frameShape.get(), btVector3(1, 1, 1));
    info.m_friction = kFriction;
    b.rb = PoolPtr<btRigidBody>(m->bodyPool.Make(info), {&m->bodyPool});
    b.rb->setUserIndex(kKindBody);
    // The slot is the id's index less 1. BodyFlags adds the 1 back, and IdAtSlot turns the slot
    // into an id again.
    b.rb->setUserIndex2(static_cast<int>(id.index - 1));
    const btTransform t = ToBt(desc.pose);
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    m->ReAddBody(b);
    return id;
}

// Order matters here: joints first, then the colliders are cut loose, the body drops their shapes,
// the colliders go back into the world alone, and only then are the body and its record removed.
void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRec* b = m->bodies.Get(id);
    if (!b) return;
    m->ReleaseJointsOf(*b);
    const btTransform pose = b->Pose();
    // Moving the list out leaves the body without colliders, so the RebuildBody below falls back
    // to the frame shape and empties the compound.
    std::vector<ColliderId> owned = std::move(b->colliders);
    b->colliders.clear();
    for (ColliderId cid : owned) {
        ColliderRec* c = m->colliders.Get(cid);
        if (!c) continue;
        // The colliders stay where they are, as static ones, until their owners decide.
        m->RemoveStandalone(*c);
        // A trigger's object was set up to follow the body; AddStandalone makes a fresh one.
        c->object.reset();
        // The world pose is fixed from the pose read above, since the link to the body is cut on
        // the next line.
        c->objectPose = pose * c->inBody;
        c->body = {};
        c->childIndex = -1;
    }
    // Detach the shapes before the body goes (the last solid may be the body's own shape); a
    // body whose colliders have gone already holds none of theirs.
    if (!owned.empty()) m->RebuildBody(id, *b);
    for (ColliderId cid : owned)
        if (ColliderRec* c = m->colliders.Get(cid)) m->AddStandalone(cid, *c);
    if (EngineDynamicsWorld::InWorld(b->rb.get())) m->world->removeRigidBody(b->rb.get());
    m->bodies.Erase(id);
}

bool PhysicsWorld::IsAlive(BodyId id) const {
    return m->bodies.Get(id) != nullptr;
}

// A kinematic body that is not teleported only gets a target and is queued. Any other call moves
// the body at once and cancels a target still waiting.
void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose, bool teleport) {
    BodyRec* b = m->bodies.Get(id);
    if (!b) return;
    const btTransform t = ToBt(pose);
    if (b->type == BodyType::Kinematic) m->WakeKinematic(*b);
    if (!teleport && b->type == BodyType::Kinematic) {
        b->hasTarget = true;
        b->target = t;
        m->Queue(id, *b);
        return;
    }
    b->hasTarget = false;
    // The given pose is that of the transform frame, whereas Bullet stores the centre of mass.
    const btTransform frame = b->ComFrame(t);
    b->rb->setWorldTransform(frame);
    b->rb->setInterpolationWorldTransform(frame);
    if (b->type == BodyType::Kinematic) {
        // A teleport is not a motion, so no velocity is left that could push what the body
        // touches.
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b->rb->activate(true);
    }
    // The body is awake now, so the step brings its bounds (and its triggers') up to date, and
    // a query before it does too; a body of triggers only keeps its far-away bounds anyway.
    if (b->solidCount > 0) {
        if (b->rb->isActive())
            m->aabbsStale = true;
        else
            m->UpdateAabb(b->rb.get());
    }
    m->SyncBodyTriggers(*b, false);
}

Pose PhysicsWorld::GetBodyPose(BodyId id) const {
    const BodyRec* b = m->bodies.Get(id);
    return b ? ToEngine(b->Pose()) : Pose{};
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    BodyRec* b = m->bodies.Get(id);
    if (!b || b->type == type) return;
    // Shape and centre must be up to date before the pose is read and the body is filed under its
    // new type.
    m->FlushDirty();
    const btTransform pose = b->Pose();
    b->type = type;
    b->hasTarget = false;
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->clearForces();
    const btTransform frame = b->ComFrame(pose);
    b->rb->setWorldTransform(frame);
    b->rb->setInterpolationWorldTransform(frame);
    // Files the body as moving or fixed to suit the new type, with fresh mass, flags and pairs.
    m->ReAddBody(*b);
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodyRec* b = m->bodies.Get(id);
    return b ? b->type : BodyType::Dynamic;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = m->bodies.Get(id);
    if (!b) return;
    b->mass = std::max(mass, kMinMass);
    // The inertia is computed from the shape, so pending collider changes are applied first.
    m->FlushDirty();
    m->ApplyMassProps(*b);
}

void PhysicsWorld::SetDrag(BodyId id, float drag, float angularDrag) {
    BodyRec* b = m->bodies.Get(id);
    if (!b) return;
    b->drag = std::max(drag, 0.0f);
    b->angularDrag = std::max(angularDrag, 0.0f);
    m->ApplyDamping(*b, m->lastDt);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec* b = m->bodies.Get(id);
    if (!b || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    // The flag keeps Bullet from giving this body the world's gravity; the body's own gravity is
    // then set to match.
    if (useGravity)
        b->rb->setFlags(b->rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        b->rb->setFlags(b->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->rb->setGravity(useGravity && b->type == BodyType::Dynamic ? m->world->getGravity()
                                                                 : btVector3(0, 0, 0));
    b->rb->activate();
}

void PhysicsWorld::SetDetectCollisions(BodyId id, bool detect) {
    BodyRec* b = m->bodies.Get(id);
    if (!b || b->detectCollisions == detect) return;
    b->detectCollisions = detect;
    // Makes the body's own pairs again under the new flag. Its triggers are separate objects and
    // are taken out and added again below, which also renews their flags.
    m->ReAddBody(*b);
    for (ColliderId cid : b->colliders) {
        ColliderRec* c = m->colliders.Get(cid);
        if (c && c->objectInWorld) {
            m->RemoveStandalone(*c);
            m->AddStandalone(cid, *c);
        }
    }
}

void PhysicsWorld::SetContinuous(BodyId id, bool continuous) {
    BodyRec* b = m->bodies.Get(id);
    if (!b) return;
    b->continuous = continuous;
    m->FlushDirty();
    m->ApplyMassProps(*b);
}

void PhysicsWorld::SetFactors(BodyId id, const Vector3& linearFactor, const Vector3& angularFactor) {
    BodyRec* b = m->bodies.Get(id);
    if (!b) return;
    b->linearFactor = SafeFactor(linearFactor);
    b->angularFactor = SafeFactor(angularFactor);
    b->rb->setLinearFactor(b->linearFactor);
    b->rb->setAngularFactor(b->angularFactor);
    // Frozen axes also stop at once, not only from the next push on.
    b->rb->setLinearVelocity(b->rb->getLinearVelocity() * b->linearFactor);
    b->rb->setAngularVelocity(b->rb->getAngularVelocity() * b->angularFactor);
}

void PhysicsWorld::SetMaxAngularVelocity(BodyId id, float radiansPerSecond) {
    // Only stores the limit. SetAngularVelocity applies it to the values it is given, so the
    // present spin stays as it is.
    if (BodyRec* b = m->bodies.Get(id)) b->maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
}

Vector3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRec* b = m->bodies.Get(id);
    return b ? ToEngine(b->rb->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::SetVelocity(BodyId id, const Vector3& v) {
    BodyRec* b = m->bodies.Get(id);
    if (!b || b->type != BodyType::Dynamic) return;
    // Frozen axes have a factor of 0, so their part of the velocity is dropped.
    b->rb->setLinearVelocity(ToBt(v) * b->linearFactor);
    // Setting zero does not wake a sleeping body.
    if (!(v == Vector3{})) b->rb->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRec* b = m->bodies.Get(id);
    return b ? ToEngine(b->rb->getAngularVelocity()) : Vector3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const Vector3& w) {
    BodyRec* b = m->bodies.Get(id);
    if (!b || b->type != BodyType::Dynamic) return;
    btVector3 v = ToBt(w) * b->angularFactor;
    // Shortens the vector and keeps its direction: with a limit of 7, (0, 0, 10) becomes (0, 0,
    // 7). Frozen axes were removed before, so they do not use up the limit.
    if (v.length() > b->maxAngularVelocity) v = v.normalized() * b->maxAngularVelocity;
    b->rb->setAngularVelocity(v);
    if (!(w == Vector3{})) b->rb->activate(true);
}

Vector3 PhysicsWorld::GetPointVelocity(BodyId id, const Vector3& worldPoint) const {
    const BodyRec* b = m->bodies.Get(id);
    if (!b) return {};
    // Bullet expects the point relative to the centre of mass and returns v + w x r.
    return ToEngine(b->rb->getVelocityInLocalPoint(ToBt(worldPoint) - b->rb->getCenterOfMassPosition()));
}

Vector3 PhysicsWorld::GetVelocityBeforeStep(BodyId id) const {
    const BodyRec* b = m->bodies.Get(id);
    return b ? ToEngine(b->velocityBeforeStep) : Vector3{};
}

Vector3 PhysicsWorld::GetCenterOfMass(BodyId id) const {
    // Colliders moved or removed since the last rebuild would otherwise leave the old centre in
    // place.
    m->FlushDirty();
    const BodyRec* b = m->bodies.Get(id);
    return b ? ToEngine(b->com) : Vector3{};
}

Vector3 PhysicsWorld::GetWorldCenterOfMass(BodyId id) const {
    m->FlushDirty();
    const BodyRec* b = m->bodies.Get(id);
    return b ? ToEngine(b->rb->getCenterOfMassPosition()) : Vector3{};
}

// Acts on dynamic bodies only and wakes them. Force and Impulse depend on the mass: an impulse of
// 6 changes the speed of a body of mass 3 by 2. VelocityChange adds the value as it is, and
// Acceleration is summed up and queued.
void PhysicsWorld::AddForce(BodyId id, const Vector3& force, ForceMode mode) {
    BodyRec* b = m->bodies.Get(id);
    if (!b || b->type != BodyType::Dynamic) return;
    m->FlushDirty();
    btRigidBody* rb = b->rb.get();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b->pendingAcceleration += f;
            m->Queue(id, *b);
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb->setLinearVelocity(rb->getLinearVelocity() + f * b->linearFactor);
            break;
    }
    rb->activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, const Vector3& torque, ForceMode mode) {
    BodyRec* b = m->bodies.Get(id);
    if (!b || b->type != BodyType::Dynamic) return;
    // Torque is turned into spin through the inertia, which a pending rebuild may still change.
    m->FlushDirty();
    btRigidBody* rb = b->rb.get();
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b->pendingAngularAcceleration += t;
            m->Queue(id, *b);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * b->angularFactor);
            break;
    }
    rb->activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& position,
                                      ForceMode mode) {
    BodyRec* b = m->bodies.Get(id);
    if (!b || b->type != BodyType::Dynamic) return;
    m->FlushDirty();
    btRigidBody* rb = b->rb.get();
    const btVector3 f = ToBt(force);
    // The arm from the centre of mass: a push straight through the centre causes no spin.
    const btVector3 rel = ToBt(position) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(f, rel);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(f, rel);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass-independent modes: scale the push by the mass so it becomes a plain force or
            // impulse at that point.
            const btScalar mass = b->mass;
            // For a body of mass 4 a velocity change of 2 becomes an impulse of 8, which Bullet
            // divides by the mass again; off the centre it also adds spin.
            if (mode == ForceMode::Acceleration)
                rb->applyForce(f * mass, rel);
            else
                rb->applyImpulse(f * mass, rel);
            break;
        }
    }
    rb->activate(true);
}

// Pushes the body away from a point, weaker with distance. How strong it is depends on the nearest
// collider point, while the direction runs to the centre of mass. AddForce applies the result at
// the centre, so no spin comes from it.
void PhysicsWorld::AddExplosionForce(BodyId id, float force, const Vector3& position, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRec* b = m->bodies.Get(id);
    if (!b || b->type != BodyType::Dynamic) return;
    m->FlushDirty();
    const btVector3 centre = ToBt(position);
    const btVector3 com = b->rb->getCenterOfMassPosition();
    // Distance to the nearest point of the body's colliders (or its centre without any).
    btScalar distance = (com - centre).length();
    for (ColliderId cid : b->colliders) {
        if (!m->colliders.Get(cid)) continue;
        Vector3 p = ClosestPoint(cid, position);
        distance = std::min(distance, (ToBt(p) - centre).length());
    }
    radius = std::fabs(radius);
    if (radius > 0.0f && distance > radius) return;
    // The strength falls off linearly: at distance 2 of radius 5 it is 0.6. A radius of 0 means no
    // limit and full strength everywhere.
    const btScalar scale = radius > 0.0f ? 1 - distance / radius : 1;
    // Lowers the centre of the blast for the direction only, so a positive modifier tilts the push
    // upwards. With no direction left, it goes straight up.
    btVector3 dir = com - (centre - btVector3(0, upwardsModifier, 0));
    if (dir.length2() < btScalar(1e-12)) dir = btVector3(0, 1, 0);
    dir.normalize();
    AddForce(id, ToEngine(dir * (force * scale)), mode);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRec* b = m->bodies.Get(id);
    // A body that merely wants to sleep but whose island is still awake does not count.
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Sleep(BodyId id) {
    BodyRec* b = m->bodies.Get(id);
    if (!b || b->type != BodyType::Dynamic) return;
    // Cleared so that the body does not go on with its old motion when it is woken.
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRec* b = m->bodies.Get(id);
    if (b && b->type == BodyType::Dynamic) b->rb->activate(true);
}

// --- colliders ------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    ColliderId id = m->colliders.Emplace();
    ColliderRec& c = *m->colliders.Get(id);
    c.user = desc.user;
    c.layer = LayerIndex(desc.layer);
    c.trigger = desc.isTrigger;
    c.reportContacts = desc.reportContacts;
    c.scale = ToBt(desc.scale);
    // Passes the id's index, which is slot + 1, the form ColliderFromShape expects in the shape.
    c.shape.Build(desc.shape, c.scale, m.get(), static_cast<int>(id.index), m->shapePools);
    if (BodyRec* b = m->bodies.Get(desc.body)) {
        m->FlushDirty();
        c.body = desc.body;
        // The description gives a world pose; it is stored relative to the body, so that the
        // collider follows it.
        c.inBody = b->Pose().inverse() * ToBt(desc.pose);
        b->colliders.push_back(id);
        if (c.trigger) {
            // Counted before the object is added, as waking a kinematic body there goes through
            // its triggers only if the count is above 0.
            m->CountTriggers(*b);
            m->AddStandalone(id, c);
        } else {
            m->RebuildBody(desc.body, *b);
        }
    } else {
        c.objectPose = ToBt(desc.pose);
        m->AddStandalone(id, c);
    }
    if (c.reportContacts) ++m->reportingColliders;
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    ColliderRec* c = m->colliders.Get(id);
    if (!c) return;
    ++m_ColliderRemovals;
    // The object leaves the world while its shape still exists.
    m->RemoveStandalone(*c);
    if (BodyRec* b = m->bodies.Get(c->body)) {
        std::erase(b->colliders, id);
        // The shape may be in the body's compound (or be its shape): it leaves the body before it
        // is freed, and the body is rebuilt before its next use. When the whole object goes, the
        // body follows before that and is never rebuilt.
        if (!c->trigger) {
            m->DetachShape(*b, c->shape.shape());
            m->MarkDirty(c->body);
        }
        m->CountTriggers(*b);
    }
    // The count follows each change of `reportContacts`: creation, destruction and
    // SetColliderReportContacts.
    if (c->reportContacts) --m->reportingColliders;
    m->colliders.Erase(id);
}

bool PhysicsWorld::IsAlive(ColliderId id) const {
    return m->colliders.Get(id) != nullptr;
}

void* PhysicsWorld::GetColliderUser(ColliderId id) const {
    const ColliderRec* c = m->colliders.Get(id);
    return c ? c->user : nullptr;
}

BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
    const ColliderRec* c = m->colliders.Get(id);
    return c ? c->body : BodyId{};
}

// Builds the new shape and then carries it to whoever uses it. A collider with its own object is
// updated in place, or enters or leaves the world as its shape gains or loses volume. On a body, a
// new shape object or a change to or from empty forces a rebuild now; a shape resized in place
// only marks the body dirty.
void PhysicsWorld::SetColliderShape(ColliderId id, const ShapeDesc& shape, const Vector3& scale) {
    ColliderRec* c = m->colliders.Get(id);
    if (!c) return;
    const bool wasEmpty = c->shape.empty();
    c->scale = ToBt(scale);
    const ColliderShape::Change change =
        c->shape.Build(shape, c->scale, m.get(), static_cast<int>(id.index), m->shapePools);
    const bool replaced = change == ColliderShape::Change::Replaced;
    if (c->standalone()) {
        if (replaced && c->objectInWorld && c->object->getBroadphaseHandle()) {
            // Pair algorithms were made for the old shape.
            m->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(c->object->getBroadphaseHandle(),
                                                                         &m->dispatcher);
        }
        if (c->shape.empty()) {
            m->RemoveStandalone(*c);
            if (c->object) c->object->setCollisionShape(c->shape.shape());
        } else if (!c->objectInWorld) {
            m->AddStandalone(id, *c);
        } else {
            c->object->setCollisionShape(c->shape.shape());
            // A new size can also change the shape's offset and bounds, so the object is placed
            // again.
            m->PlaceStandalone(*c);
        }
    } else if (BodyRec* b = m->bodies.Get(c->body)) {
        if (replaced || wasEmpty != c->shape.empty()) {
            m->FlushDirty();
            m->RebuildBody(c->body, *b);
        } else {
            m->MarkDirty(c->body);
        }
    }
    // Comes last, because until now the object or the body could still point at the shape it had
    // before.
    c->shape.DropRetired();
}

// Takes a world pose and stores it relative to the body if there is one. A trigger moves at once;
// a solid changes the body's centre and shape, so the rebuild is left for the next flush.
void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
    ColliderRec* c = m->colliders.Get(id);
    if (!c) return;
    if (BodyRec* b = m->bodies.Get(c->body)) {
        if (b->type == BodyType::Kinematic) m->WakeKinematic(*b);
        c->inBody = b->Pose().inverse() * ToBt(pose);
        if (c->trigger)
            m->PlaceStandalone(*c);
        else
            m->MarkDirty(c->body);
    } else {
        c->objectPose = ToBt(pose);
        m->PlaceStandalone(*c);
    }
}

void PhysicsWorld::SetColliderBody(ColliderId id, BodyId body, const Pose& pose) {
    ColliderRec* c = m->colliders.Get(id);
    if (!c) return;
    // Staying on the same body is only a move and needs neither a new object nor two rebuilds.
    if (c->body == body && m->bodies.Get(body)) {
        SetColliderPose(id, pose);
        return;
    }
    m->FlushDirty();
    // Leave the old owner.
    m->RemoveStandalone(*c);
    // Solids on a body have no object of their own, and any other owner needs different flags, so
    // AddStandalone makes a new one where needed.
    c->object.reset();
    if (BodyRec* old = m->bodies.Get(c->body)) {
        std::erase(old->colliders, id);
        m->RebuildBody(c->body, *old);  // also counts its triggers
    }
    c->body = {};
    c->childIndex = -1;
    // Join the new one.
    if (BodyRec* b = m->bodies.Get(body)) {
        // An id that does not resolve leads to the other branch, where the collider stays in the
        // world as a static one.
        c->body = body;
        c->inBody = b->Pose().inverse() * ToBt(pose);
        b->colliders.push_back(id);
        if (c->trigger) {
            m->CountTriggers(*b);
            m->AddStandalone(id, *c);
        } else {
            m->RebuildBody(body, *b);
        }
    } else {
        c->objectPose = ToBt(pose);
        m->AddStandalone(id, *c);
    }
}

// Moves a collider between the body's shape and an object of its own.
void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
    ColliderRec* c = m->colliders.Get(id);
    if (!c || c->trigger == isTrigger) return;
    m->FlushDirty();
    m->RemoveStandalone(*c);
    c->object.reset();
    c->trigger = isTrigger;
    if (BodyRec* b = m->bodies.Get(c->body)) {
        // Takes the solid out of the body's shape or puts it in, and counts the triggers anew,
        // before a new trigger is added.
        m->RebuildBody(c->body, *b);
        if (c->trigger) m->AddStandalone(id, *c);
    } else {
        m->AddStandalone(id, *c);
    }
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    ColliderRec* c = m->colliders.Get(id);
    if (!c) return;
    layer = LayerIndex(layer);
    if (c->layer == layer) return;
    c->layer = layer;
    if (c->standalone()) {
        // Group and mask are handed over when the object is added, so it is taken out and put in
        // again.
        if (c->objectInWorld) {
            m->RemoveStandalone(*c);
            m->AddStandalone(id, *c);
        }
    } else if (BodyRec* b = m->bodies.Get(c->body)) {
        m->FlushDirty();
        // The changed layer bits make RebuildBody file the body again and find its pairs under the
        // new layers.
        m->RebuildBody(c->body, *b);
    }
}

void PhysicsWorld::SetColliderReportContacts(ColliderId id, bool report) {
    ColliderRec* c = m->colliders.Get(id);
    if (!c || c->reportContacts == report) return;
    c->reportContacts = report;
    m->reportingColliders += report ? 1 : -1;
    // The flags have to be right before FindPairs below, as the filter refuses trigger pairs that
    // nobody reports.
    if (c->object) c->object->setUserIndex3(m->ColliderFlags(*c));
    BodyRec* b = m->bodies.Get(c->body);
    if (b) m->RefreshReportFlag(*b);
    // Switching off adds no pairs, so the new flags are all that is needed.
    if (!report) return;
    // Trigger pairs are made only where one side reports: the ones it hears now are missing.
    if (c->object && c->objectInWorld && c->object->getBroadphaseHandle())
        m->pairCache.FindPairs(m->broadphase, c->object->getBroadphaseHandle());
    // A solid reports through its body, so the body's overlaps are searched. Pairs that exist
    // already are found again and not added twice.
    if (b && !c->trigger && b->rb->getBroadphaseHandle())
        m->pairCache.FindPairs(m->broadphase, b->rb->getBroadphaseHandle());
}

}  // namespace engine::physics
