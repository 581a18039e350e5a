#pragma once
// Inside of PhysicsWorld (Bullet side only).
//
// Mapping onto Bullet:
// - a body is one btRigidBody whose shape holds the body's solid colliders (the collider's
//   own shape when there is one at the body's centre of mass or a single hull that can be
//   moved there, else a compound). Its Bullet
//   transform is the centre-of-mass frame: the transform pose shifted by `com`.
// - a trigger collider is its own collision object without contact response; a trigger of a
//   body follows the body.
// - a static collider is its own static collision object.
// Collision objects carry (kind, slot) in their user indices; shapes carry (world, collider
// slot + 1), which is how a compound child or a query hit finds its collider.
#include <array>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/backend/ColliderShape.h"
#include "engine/physics/backend/EngineDynamicsWorld.h"
#include "engine/physics/backend/IndexedPairCache.h"
#include "engine/physics/backend/OverflowPool.h"

namespace engine::physics {

enum ObjectKind : int { kKindNone = -1, kKindBody = 1, kKindCollider = 2 };

// What the pair filter and the pair collection need of a collision object, packed into its
// third user index so that they never look anything up. The proxy's filter group and mask
// carry the object's layers and the layers they collide with.
namespace objflags {
constexpr int kBodyMask = 0x00ffffff;  // body slot + 1; 0 for static colliders
constexpr int kDynamic = 1 << 24;
constexpr int kTrigger = 1 << 25;
constexpr int kNoDetect = 1 << 26;
constexpr int kNoSolids = 1 << 27;  // a body with only triggers (or nothing): pairs with nothing
constexpr int kReports = 1 << 28;   // a collider of the object wants its collision pairs
// Copies of body state that the per-step walks over all moving bodies read without looking the
// body up (most of them sleep, and the lookup is a cache miss each).
constexpr int kHasTriggers = 1 << 29;  // triggers follow the body
constexpr int kWasActive = 1 << 30;    // awake at the end of the last step
}  // namespace objflags

// The shape of a body without solid colliders. Its bounds are parked far away from the scene
// (a different spot per body), so that moving such a body (a trigger carrier, a bone) never
// makes broadphase candidates.
class BodyFrameShape final : public btEmptyShape {
public:
    explicit BodyFrameShape(uint32_t slot)
        : m_Spot(btScalar(1e6) + btScalar(slot % 1024) * 4, btScalar(1e6),
                 btScalar(1e6) + btScalar(slot / 1024) * 4) {}
    void getAabb(const btTransform&, btVector3& aabbMin, btVector3& aabbMax) const override {
        aabbMin = m_Spot - btVector3(1, 1, 1);
        aabbMax = m_Spot + btVector3(1, 1, 1);
    }

private:
    btVector3 m_Spot;
};

struct ColliderRec {
    void* user = nullptr;
    BodyId body;
    int layer = 0;
    bool trigger = false;
    bool reportContacts = true;
    ColliderShape shape;
    btVector3 scale{1, 1, 1};
    btTransform objectPose = btTransform::getIdentity();  // static colliders: object's world pose
    btTransform inBody =
        btTransform::getIdentity();  // body colliders: object pose in the body's transform frame
    // Standalone object: static colliders and triggers. Solid colliders of a body live in the
    // body's shape instead.
    PoolPtr<btCollisionObject> object;
    bool objectInWorld = false;
    int childIndex = -1;  // position in the body's compound, when it is one of its solids

    bool standalone() const { return !body || trigger; }
};

struct BodyRec {
    void* user = nullptr;
    PoolPtr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<BodyFrameShape> frameShape;
    BodyType type = BodyType::Dynamic;
    float mass = 1, drag = 0, angularDrag = 0.05f;
    bool useGravity = true, detectCollisions = true, continuous = false;
    float maxAngularVelocity = 7;
    btVector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
    btVector3 com{0, 0, 0};  // centre of mass in the transform frame
    std::vector<ColliderId> colliders;
    std::vector<JointId> joints;
    int solidCount = 0;
    int triggerCount = 0;        // trigger colliders that follow the body
    uint32_t solidLayers = 0;    // layers of the solids in the body's shape
    uint32_t solidCollides = 0;  // union of their rows of the layer matrix
    bool dirty = false;          // shape / centre of mass to rebuild before the next use
    bool queued = false;         // in Impl::pendingBodies (a target or an acceleration to apply)
    bool hasTarget = false;      // kinematic MovePosition pending
    btTransform target = btTransform::getIdentity();
    bool movedByTarget = false;
    bool wasActive = false;
    bool restWatched = false;  // kinematic: in Impl::kinematicAwake
    float stillSeconds = 0;    // kinematic: since it last moved
    btVector3 velocityBeforeStep{0, 0, 0};
    btVector3 pendingAcceleration{0, 0, 0};
    btVector3 pendingAngularAcceleration{0, 0, 0};
    float dampingDt = -1;  // step length the Bullet damping was converted for

    btTransform Pose() const {
        btTransform t = rb->getWorldTransform();
        if (!com.isZero()) t.setOrigin(t.getOrigin() - t.getBasis() * com);
        return t;
    }
    btTransform ComFrame(const btTransform& pose) const {
        return btTransform(pose.getBasis(), pose.getOrigin() + pose.getBasis() * com);
    }
};

struct JointRec {
    JointDesc desc;
    btTransform frameA = btTransform::getIdentity();  // in A's transform frame
    btTransform frameB = btTransform::getIdentity();  // in B's transform frame (world when none)
    std::unique_ptr<btTypedConstraint> constraint;
    float thresholdDt = -1;
};

struct TrackedPair {
    uint64_t key = 0;  // slot a << 32 | slot b, a < b
    uint32_t genA = 0, genB = 0;
    bool trigger = false;
};

class PairFilter;

// Bullet's dispatcher, noting during the narrow phase the manifolds of pairs that matter for
// events (a trigger on either side, or a collider asking for its collision pairs), so that the
// pair diff after the step does not have to walk every manifold of the world.
// Manifolds and pair algorithms beyond Bullet's pools come from overflow pools.
class EventDispatcher final : public btCollisionDispatcher {
public:
    explicit EventDispatcher(btCollisionConfiguration* config);
    std::vector<const btPersistentManifold*> noted;

    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* ptr) override;
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared, ebtDispatcherQueryType query) override;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    btManifoldArray m_Scratch;
    OverflowPool m_Manifolds{sizeof(btPersistentManifold)};
    OverflowPool m_Algorithms;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Bullet's default pools hold 4,096 manifolds and pair algorithms (3.6 MB, all touched at
    // start-up); a scene here has a few hundred, and Bullet allocates past a pool when it is full.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    btDefaultCollisionConfiguration config{SmallPools()};
    EventDispatcher dispatcher{&config};
    IndexedPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<EngineDynamicsWorld> world;
    std::unique_ptr<PairFilter> filter;

    // Before the records, which hand their Bullet objects back to these.
    ShapePools shapePools;
    ObjectPool<btRigidBody> bodyPool;
    ObjectPool<btCollisionObject> objectPool;

    SlotMap<BodyRec, BodyTag> bodies;
    SlotMap<ColliderRec, ColliderTag> colliders;
    SlotMap<JointRec, JointTag> joints;

    std::array<uint32_t, 32> layerMatrix{};
    std::vector<BodyId> dirtyBodies;
    std::vector<BodyId> pendingBodies;  // with a kinematic target or an acceleration for the next step
    std::vector<BodyId> targetMoved;
    std::vector<BodyId> kinematicAwake;  // kinematic bodies that moved lately
    // Objects in the world still without a broadphase entry (see FlushProxies); an entry may be
    // stale (its object gone or filed since).
    struct Unfiled {
        BodyId body;
        ColliderId collider;
    };
    std::vector<Unfiled> unfiled;
    int reportingColliders = 0;  // colliders asking for collision pairs
    bool aabbsStale = false;
    float lastDt = 0.02f;

    std::vector<MovedBody> moved;
    std::vector<PairEvent> events;
    std::vector<ContactInfo> contacts;
    std::vector<TrackedPair> pairs;  // sorted by key: the pairs of the last step
    std::vector<void*> releasedJoints;

    // --- lookups ---
    ColliderRec* ColliderFromShape(const btCollisionShape* shape, ColliderId* id = nullptr);
    // The collider a contact or hit on `object` belongs to; `childIndex` matters for compounds.
    ColliderRec* ColliderOf(const btCollisionObject* object, int childIndex, ColliderId* id = nullptr);
    uint32_t CollidesRow(uint32_t layers) const;

    // --- structure ---
    void AddStandalone(ColliderId id, ColliderRec& c);
    void RemoveStandalone(ColliderRec& c);
    // With `boundsNow` false the bounds of an awake object wait for the step (Bullet brings
    // them up to date then) or for the next query.
    void PlaceStandalone(ColliderRec& c, bool boundsNow = true);
    // Takes a collider's shape out of its body (its own shape or a compound child) without
    // rebuilding the body.
    void DetachShape(BodyRec& b, const btCollisionShape* shape);
    void MarkDirty(BodyId id);
    void FlushDirty();
    // Gives the objects that joined the world since the last flush their broadphase entries and
    // pairs, with the bounds and filters they have now; before a step and before queries. A
    // collider made static and moved into its body at once is never filed as static.
    void FlushProxies();
    // Both flushes, in the order they need.
    void FlushAll() {
        FlushDirty();
        FlushProxies();
    }
    void RebuildBody(BodyId id, BodyRec& b, bool forceReAdd = false);
    void ReAddBody(BodyRec& b);
    void ApplyBodyType(BodyRec& b);
    void ApplyMassProps(BodyRec& b);
    void ApplyDamping(BodyRec& b, float dt);
    void SyncBodyTriggers(BodyRec& b, bool boundsNow = true);
    // Triggers that follow a body sleep while it sleeps: awake, each would go on testing every
    // resting neighbour on every step.
    void MatchTriggerSleep(BodyRec& b);
    // Bullet cannot tell when a kinematic body moves and keeps it awake for ever, with its
    // triggers, which then test every neighbour on every step. We move them, so one sleeps once
    // it has stood still as long as a resting dynamic body must, and wakes when it moves again.
    void WakeKinematic(BodyRec& b);
    void SleepStillKinematics(float dt);
    void CountTriggers(BodyRec& b);
    void Queue(BodyId id, BodyRec& b);
    void UpdateAabb(btCollisionObject* o);
    int BodyFlags(const BodyRec& b) const;
    int ColliderFlags(const ColliderRec& c) const;
    void RefreshReportFlag(BodyRec& b);
    void RefreshAabbsForQuery();
    btTransform ColliderWorldTransform(const ColliderRec& c) const;  // of the shape
    btTransform ColliderObjectPose(const ColliderRec& c) const;

    // --- joints ---
    void BuildJoint(JointRec& j);
    void ApplyBreakThreshold(JointRec& j, float dt);
    void DropJointConstraint(JointRec& j);
    void ReleaseJointsOf(BodyRec& b);
    void RebuildJointsOf(BodyRec& b);
    void CheckBrokenJoints(float dt);

    // --- contacts ---
    bool ColliderAwake(const ColliderRec& c) const;
    void CollectPairs();

    // --- queries ---
    bool PassesQuery(const ColliderRec& c, const QueryFilter& f) const {
        if (!f.hitTriggers && c.trigger) return false;
        const int layer = f.layerOf ? f.layerOf(c.user) : c.layer;
        return layer >= 0 && layer < 32 && (f.layerMask & (1u << layer)) != 0;
    }
    bool ObjectMayPassQuery(const btCollisionObject* o, const QueryFilter& f);
    void Overlap(btCollisionShape& shape, const btTransform& at, const QueryFilter& filter,
                 std::vector<ColliderId>* out, bool* any);
    void Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
               const QueryFilter& filter, std::vector<RayHit>& hits, bool all);
};

}  // namespace engine::physics
