#pragma once
// Inside of PhysicsWorld (Bullet side only).
//
// Mapping onto Bullet:
// - a body is one btRigidBody whose shape holds the body's solid colliders (the collider's
//   own shape when there is one at the body's centre of mass, else a compound). Its Bullet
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

#include "engine/physics/backend/ColliderShape.h"
#include "engine/physics/backend/PhysicsWorld.h"

namespace engine::physics {

enum ObjectKind : int { kKindNone = -1, kKindBody = 1, kKindCollider = 2 };

struct ColliderRec {
    void* user = nullptr;
    BodyId body;
    int layer = 0;
    bool trigger = false;
    bool reportContacts = true;
    ColliderShape shape;
    btVector3 scale{1, 1, 1};
    btTransform objectPose = btTransform::getIdentity();  // static colliders: object's world pose
    btTransform inBody = btTransform::getIdentity();      // body colliders: object pose in the body's transform frame
    // Standalone object: static colliders and triggers. Solid colliders of a body live in the
    // body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    int childIndex = -1;  // position in the body's compound, when it is one of its solids

    bool standalone() const { return !body || trigger; }
};

struct BodyRec {
    void* user = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    BodyType type = BodyType::Dynamic;
    float mass = 1, drag = 0, angularDrag = 0.05f;
    bool useGravity = true, detectCollisions = true, continuous = false;
    float maxAngularVelocity = 7;
    btVector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
    btVector3 com{0, 0, 0};  // centre of mass in the transform frame
    std::vector<ColliderId> colliders;
    std::vector<JointId> joints;
    int solidCount = 0;
    uint32_t solidLayers = 0;    // layers of the solids in the body's shape
    uint32_t solidCollides = 0;  // union of their rows of the layer matrix
    bool dirty = false;          // shape / centre of mass to rebuild before the next use
    bool hasTarget = false;      // kinematic MovePosition pending
    btTransform target = btTransform::getIdentity();
    bool movedByTarget = false;
    bool wasActive = false;
    btVector3 pendingAcceleration{0, 0, 0};
    btVector3 pendingAngularAcceleration{0, 0, 0};
    float dampingDt = -1;  // step length the Bullet damping was converted for

    btTransform Pose() const {
        btTransform t = rb->getWorldTransform();
        t.setOrigin(t.getOrigin() - t.getBasis() * com);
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

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<PairFilter> filter;
    btEmptyShape emptyShape;

    SlotMap<BodyRec, BodyTag> bodies;
    SlotMap<ColliderRec, ColliderTag> colliders;
    SlotMap<JointRec, JointTag> joints;

    std::array<uint32_t, 32> layerMatrix{};
    std::vector<BodyId> dirtyBodies;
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
    void PlaceStandalone(ColliderRec& c);
    void MarkDirty(BodyId id);
    void FlushDirty();
    void RebuildBody(BodyId id, BodyRec& b, bool forceReAdd = false);
    void ReAddBody(BodyRec& b);
    void ApplyBodyType(BodyRec& b);
    void ApplyMassProps(BodyRec& b);
    void ApplyDamping(BodyRec& b, float dt);
    void SyncBodyTriggers(BodyRec& b);
    void UpdateAabb(btCollisionObject* o);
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
    void ClearTriggerManifolds();
    void CollectPairs();

    // --- queries ---
    bool PassesQuery(const ColliderRec& c, const QueryFilter& f) const {
        return (f.layerMask & (1u << c.layer)) != 0 && (f.hitTriggers || !c.trigger);
    }
    bool ObjectMayPassQuery(const btCollisionObject* o, const QueryFilter& f);
    void Overlap(btCollisionShape& shape, const btTransform& at, const QueryFilter& filter,
                 std::vector<ColliderId>* out, bool* any);
    void Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to, const QueryFilter& filter,
               std::vector<RayHit>& hits, bool all);
};

}  // namespace engine::physics
