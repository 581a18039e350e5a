#pragma once
// The physics server in the frame loop: keeps the world in step with the components, steps it
// after every FixedUpdate, writes dynamic bodies back to their transforms and sends the
// trigger and collision callbacks.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Behaviour;
class Collider;
class GameObject;
class Joint;
class Rigidbody;

class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The installed system, or null.
    static PhysicsSystem* Instance() { return s_Instance; }

    physics::PhysicsWorld& world() { return m_World; }
    bool queriesHitTriggers = true;

    void OnFixedStep() override;
    void OnShutdown() override;

    // Pushes transforms moved since the last sync into the world (cheap when none moved).
    void SyncTransforms();
    // One fixed step of `dt` seconds, as the frame loop does it (tests and benchmarks).
    void Simulate(float dt);

    // Components join and leave the world.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void Register(Joint* j);
    void Unregister(Joint* j);
    // A collider's shape (or trigger flag) changed.
    void RefreshShape(Collider* c);
    void RefreshTrigger(Collider* c);
    // A collider's nearest rigid body may have changed (hierarchy change).
    void Reattach(Collider* c);
    void ReattachBelow(GameObject* root);
    void RebuildJoint(Joint* j);

    // Called after every step once its trigger and collision callbacks are out, for packages
    // that act on what the step found (cutting what a blade entered). Adding one twice keeps one.
    using StepListener = void (*)();
    void AddStepListener(StepListener listener);

    size_t colliderCount() const { return m_Colliders.size(); }
    size_t bodyCount() const { return m_Bodies.size(); }

private:
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item);
    void Sync(bool full);
    void SyncBody(Rigidbody* b, bool full);
    void SyncCollider(Collider* c, bool full);
    void BindJoints();
    void WriteBack();
    void HandleReleasedJoints(bool broken);
    void Dispatch();
    // Neither collider of the pair has left the world since the step.
    bool BothAlive(const physics::PairEvent& e);
    void DispatchTrigger(const physics::PairEvent& e, Collider* a, Collider* b);
    void DispatchCollision(const physics::PairEvent& e, Collider* a, Collider* b);
    // Calls `handler` with `makeArg()` on every receiver of `self`; false once either collider
    // of the pair has left the world.
    template <class Arg, class MakeArg>
    bool Deliver(const physics::PairEvent& e, Collider* self, void (Behaviour::*handler)(Arg),
                 MakeArg&& makeArg);
    bool CollectReceivers(Collider* c, std::vector<Ref<Behaviour>>& out);
    // Brings the collider's list of receivers up to date with its objects' components; true
    // when it had to be gathered again.
    static bool GatherReceivers(Collider* c);
    void UpdateReceiverFlag(Collider* c);
    physics::ColliderDesc DescFor(Collider* c);
    physics::Pose PoseOf(const Collider* c) const;

    static inline PhysicsSystem* s_Instance = nullptr;
    std::vector<StepListener> m_StepListeners;

    physics::PhysicsWorld m_World;
    std::vector<Collider*> m_Colliders;
    std::vector<Rigidbody*> m_Bodies;
    std::vector<Joint*> m_Joints;
    std::vector<Ref<Collider>> m_PendingAttach;
    bool m_JointsPending = false;
    uint64_t m_SyncedGlobalVersion = 0;
    bool m_Dirty = true;  // something besides transforms needs a sync
    std::vector<Ref<Behaviour>> m_ReceiverScratch;
    uint64_t m_RemovalsSeen = 0;  // the world's collider removals when the step's events were out
    struct Moved {
        int depth;
        Rigidbody* body;
        physics::Pose pose;
    };
    std::vector<Moved> m_Moved;
};

}  // namespace engine
