#pragma once
// The physics server: one simulated world behind a narrow interface in engine types. The
// component layer (Rigidbody, colliders, joints, Physics queries) talks only to this class;
// the Bullet side lives in the .cpp files of this folder.
//
// Poses are world poses of transforms (position + rotation, no scale); scale is passed next to
// them and baked into the shapes. A body's pose is the pose of its transform, not of its centre
// of mass. All vectors are in the engine's space; the conversion to Bullet happens once, inside.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/SlotMap.h"

namespace engine::physics {

using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using JointId = Handle<struct JointTag>;

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

// A collider's shape in the local space of its object, before the object's scale.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vector3 center;                  // offset of the shape in the object's local space
    Vector3 size{1.0f, 1.0f, 1.0f};  // box: full size
    float radius = 0.5f;             // sphere, capsule
    float height = 2.0f;             // capsule: total height, caps included
    int direction = 1;               // capsule axis: 0 = X, 1 = Y, 2 = Z
    // ConvexHull: the points (the hull is their convex hull). TriangleMesh: vertices and a
    // triangle list. The world copies them, so the caller may reuse its buffers.
    std::span<const Vector3> vertices;
    std::span<const uint32_t> indices;
};

struct ColliderDesc {
    ShapeDesc shape;
    BodyId body;                      // none: a static collider
    Pose pose;                        // world pose of the collider's object
    Vector3 scale{1.0f, 1.0f, 1.0f};  // lossy scale of the collider's object
    bool isTrigger = false;
    int layer = 0;
    // Pairs, trigger pairs included, are tracked only when one of the two colliders asks.
    bool reportContacts = true;
    void* user = nullptr;
};

enum class BodyType : uint8_t { Dynamic, Kinematic };

struct BodyDesc {
    Pose pose;
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool detectCollisions = true;
    bool continuous = false;
    float maxAngularVelocity = 7.0f;
    Vector3 linearFactor{1.0f, 1.0f, 1.0f};   // 0 on an axis freezes the position on it
    Vector3 angularFactor{1.0f, 1.0f, 1.0f};  // 0 on an axis freezes the rotation about it
    void* user = nullptr;
};

struct RayHit {
    ColliderId collider;
    BodyId body;
    void* user = nullptr;  // the collider's user pointer
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    int triangleIndex = -1;  // triangle meshes only
};

struct QueryFilter {
    uint32_t layerMask = ~0u;
    bool hitTriggers = true;
    // When set, a collider's layer is read through this (from its user pointer) instead of the
    // layer it was given, so that a query sees layer changes made since.
    int (*layerOf)(void* user) = nullptr;
};

struct ContactInfo {
    Vector3 point;
    Vector3 normal;  // points from the second collider of the pair towards the first
    float separation = 0.0f;
    float impulse = 0.0f;
};

enum class PairPhase : uint8_t { Enter, Stay, Exit };

struct PairEvent {
    PairPhase phase = PairPhase::Enter;
    bool trigger = false;
    ColliderId a, b;
    // Contacts of this step (collision Enter and Stay only), in contacts().
    uint32_t firstContact = 0;
    uint32_t contactCount = 0;
};

struct MovedBody {
    BodyId body;
    void* user = nullptr;
    Pose pose;
};

enum class JointType : uint8_t { Fixed, ConeTwist, Hinge };

struct JointDesc {
    JointType type = JointType::Fixed;
    BodyId body;
    BodyId connected;  // none: the joint holds the body to the world
    // The joint frame in the body's transform space (scale already applied to the anchor).
    // Twist / hinge axis is axis; swingAxis is the first swing axis.
    Vector3 anchor;
    Vector3 axis{1.0f, 0.0f, 0.0f};
    Vector3 swingAxis{0.0f, 1.0f, 0.0f};
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    bool enableCollision = false;
    // ConeTwist, in degrees: twist about axis, swing1 about swingAxis, swing2 about the third.
    float lowTwist = -20.0f, highTwist = 70.0f, swing1 = 40.0f, swing2 = 40.0f;
    // Hinge, in degrees about axis.
    bool useLimits = false;
    float minAngle = 0.0f, maxAngle = 0.0f;
    void* user = nullptr;
};

class DebugLineSink {
public:
    virtual ~DebugLineSink() = default;
    virtual void Line(const Vector3& from, const Vector3& to, const Color& color) = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(const Vector3& g);
    Vector3 gravity() const;
    // Bit b of masks[a] set: layers a and b collide. The matrix is made symmetric.
    void SetLayerMatrix(std::span<const uint32_t, 32> masks);
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // --- bodies ---------------------------------------------------------------------------
    BodyId CreateBody(const BodyDesc& desc);
    // Also removes the body's joints (their users learn it from TakeReleasedJoints) and turns
    // its colliders into static ones.
    void DestroyBody(BodyId id);
    bool IsAlive(BodyId id) const;

    // teleport: jump there (a kinematic body gets no velocity from it). Otherwise a kinematic
    // body is moved there during the next step, with the velocity that takes.
    void SetBodyPose(BodyId id, const Pose& pose, bool teleport = true);
    Pose GetBodyPose(BodyId id) const;
    // Keeps the pose; the velocities become zero either way.
    void SetBodyType(BodyId id, BodyType type);
    BodyType GetBodyType(BodyId id) const;
    void SetMass(BodyId id, float mass);
    void SetDrag(BodyId id, float drag, float angularDrag);
    void SetUseGravity(BodyId id, bool useGravity);
    void SetDetectCollisions(BodyId id, bool detect);
    void SetContinuous(BodyId id, bool continuous);
    void SetFactors(BodyId id, const Vector3& linearFactor, const Vector3& angularFactor);
    void SetMaxAngularVelocity(BodyId id, float radiansPerSecond);

    Vector3 GetVelocity(BodyId id) const;
    void SetVelocity(BodyId id, const Vector3& v);
    Vector3 GetAngularVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, const Vector3& w);
    Vector3 GetPointVelocity(BodyId id, const Vector3& worldPoint) const;
    // The velocity the body had when the last step began (before contacts were resolved).
    Vector3 GetVelocityBeforeStep(BodyId id) const;
    // Centre of mass in the body's transform space, and in the world.
    Vector3 GetCenterOfMass(BodyId id) const;
    Vector3 GetWorldCenterOfMass(BodyId id) const;

    void AddForce(BodyId id, const Vector3& force, ForceMode mode);
    void AddTorque(BodyId id, const Vector3& torque, ForceMode mode);
    void AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& position, ForceMode mode);
    // The push falls off linearly from `force` at the explosion to 0 at `radius` (no fall-off
    // for radius 0), measured to the body's collider point nearest to the explosion. It acts
    // at the centre of mass, away from the explosion's centre lowered by upwardsModifier (which
    // lifts bodies).
    void AddExplosionForce(BodyId id, float force, const Vector3& position, float radius,
                           float upwardsModifier, ForceMode mode);

    bool IsSleeping(BodyId id) const;
    void Sleep(BodyId id);
    void WakeUp(BodyId id);

    // --- colliders ------------------------------------------------------------------------
    ColliderId CreateCollider(const ColliderDesc& desc);
    // Its pairs are dropped without Exit events.
    void DestroyCollider(ColliderId id);
    bool IsAlive(ColliderId id) const;
    // Grows with every collider destroyed: while it stands still, every collider still lives.
    uint64_t colliderRemovals() const { return m_ColliderRemovals; }
    void* GetColliderUser(ColliderId id) const;
    BodyId GetColliderBody(ColliderId id) const;

    // Cheap when the shape keeps its type (boxes, spheres, capsules of the same axis and hulls
    // are rewritten in place); a collider whose hull or mesh has no points leaves the world
    // until it gets some.
    void SetColliderShape(ColliderId id, const ShapeDesc& shape, const Vector3& scale);
    // World pose of the collider's object. For a collider of a body this fixes its place in
    // the body, relative to the body's current pose.
    void SetColliderPose(ColliderId id, const Pose& pose);
    // Moves a collider into another body (or none) keeping its identity and its pairs.
    void SetColliderBody(ColliderId id, BodyId body, const Pose& pose);
    void SetColliderTrigger(ColliderId id, bool isTrigger);
    void SetColliderLayer(ColliderId id, int layer);
    void SetColliderReportContacts(ColliderId id, bool report);

    Bounds GetColliderBounds(ColliderId id) const;
    // The point of the collider nearest to `point`; `point` itself when it is inside. Concave
    // meshes answer with the nearest point of their bounds.
    Vector3 ClosestPoint(ColliderId id, const Vector3& point) const;

    // --- joints ---------------------------------------------------------------------------
    // The connected frame is taken from the bodies' current poses, so the joint starts at rest.
    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId id);
    bool IsAlive(JointId id) const;
    // Joints that broke during the last step or were dropped with one of their bodies; each
    // is reported once and is no longer alive.
    std::vector<void*> TakeReleasedJoints();

    // --- simulation -----------------------------------------------------------------------
    void Step(float dt);
    // Bodies that the last step moved (dynamic bodies awake, kinematic bodies driven to a
    // target), in body order; the caller writes them back parents first.
    std::span<const MovedBody> movedBodies() const;
    // Trigger and collision Enter / Stay / Exit of the last step, ordered by collider pair.
    // A pair that the step did not test because both sides rest (asleep or static) holds:
    // a trigger pair keeps reporting Stay, a collision pair stays silent until it moves.
    // Removed colliders leave without Exit; a trigger pair that turns into a collision pair
    // (or back) exits as the one and enters as the other.
    std::span<const PairEvent> events() const;
    std::span<const ContactInfo> contacts() const;

    // --- queries --------------------------------------------------------------------------
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 const QueryFilter& filter, RayHit* hit) const;
    // One hit per collider, nearest first.
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                    const QueryFilter& filter, std::vector<RayHit>& hits) const;
    // Colliders that the sphere already overlaps at the start are not reported.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    const QueryFilter& filter, RayHit* hit) const;
    void SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                       const QueryFilter& filter, std::vector<RayHit>& hits) const;
    // Colliders touching or inside the volume, each once, in collider order.
    void OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                       std::vector<ColliderId>& out) const;
    void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                    const QueryFilter& filter, std::vector<ColliderId>& out) const;
    void OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, const QueryFilter& filter,
                        std::vector<ColliderId>& out) const;
    bool CheckSphere(const Vector3& center, float radius, const QueryFilter& filter) const;
    bool CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                  const QueryFilter& filter) const;

    void DebugDraw(DebugLineSink& sink) const;

    size_t bodyCount() const;
    size_t colliderCount() const;
    // Overlapping pairs Bullet keeps between collision objects (tests).
    size_t pairCount() const;
    // Collision objects in Bullet's world, each with its broadphase entry (tests).
    size_t objectCount() const;
    // Broadphase entries: one per collision object, none left behind by one that went (tests).
    size_t proxyCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m;
    uint64_t m_ColliderRemovals = 0;
};

}  // namespace engine::physics
