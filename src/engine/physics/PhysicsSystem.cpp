/*
 * Keeps the physics world and the scene's colliders, rigid bodies and joints in agreement.
 * Registering a component lists it here and, for colliders and bodies, creates its world object at
 * once; joints wait until their bodies are in the world. Simulate pushes scene changes into the
 * world, steps it, writes moved poses back and then delivers the callbacks, while queries use the
 * lighter SyncTransforms. Change versions stored on the components tell outside moves from the
 * system's own writes. Work that cannot be done on the spot is marked pending or dirty and picked
 * up by a later sync.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

physics::Pose PoseOfTransform(const Transform* t) {
    return {t->position(), t->rotation()};
}

// Counts ancestors: a root gives 0 and its grandchild 2. WriteBack sorts by this.
int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

// Behaviours whose type handles trigger or collision callbacks (renderers and most game
// components do not, and must not make their colliders report).
bool IsReceiver(const Component* c) {
    const ComponentType& type = c->componentType();
    // The type tests come first because the cast to Behaviour is valid only once they have passed.
    return type.Is(Behaviour::kComponentType) && !type.Is(Collider::kComponentType) &&
           static_cast<const Behaviour*>(c)->hearsPhysics();
}

template <class Handler>
Handler ForPhase(physics::PairPhase phase, Handler enter, Handler stay, Handler exit) {
    switch (phase) {
        case physics::PairPhase::Enter:
            return enter;
        case physics::PairPhase::Stay:
            return stay;
        case physics::PairPhase::Exit:
            return exit;
    }
    // Reached only by a value outside the enum; it gives the function a result on every path.
    return stay;
}

// The search starts at the collider's own object and climbs. A body that is not registered is
// passed over, so the collider can belong to a registered one farther up.
Rigidbody* NearestBody(const Collider* c) {
    for (GameObject* go = c->gameObject(); go; go = go->parentObject())
        if (Rigidbody* b = go->GetComponent<Rigidbody>(); b && b->registeredInternal()) return b;
    return nullptr;
}

}  // namespace

// Removes in constant time by moving the last item into the gap, so the lists keep no order. From
// [A, B, C], removing A puts C in slot 0, sets its m_Index to 0 and leaves [C, B]. The checks make
// a stale or missing index harmless.
template <class T>
void PhysicsSystem::RemoveFrom(std::vector<T*>& list, T* item) {
    const int index = item->m_Index;
    item->m_Index = -1;
    if (index < 0 || static_cast<size_t>(index) >= list.size() || list[static_cast<size_t>(index)] != item)
        return;
    T* last = list.back();
    list[static_cast<size_t>(index)] = last;
    last->m_Index = index;
    list.pop_back();
}

PhysicsSystem::PhysicsSystem() {
    if (s_Instance)
        Debug::LogError("A second physics system was made; the first one stays in charge");
    else
        s_Instance = this;
}

PhysicsSystem::~PhysicsSystem() {
    // Only the instance in charge clears the pointer; destroying a refused second system leaves
    // the first one reachable.
    if (s_Instance == this) s_Instance = nullptr;
}

void PhysicsSystem::OnShutdown() {
    // Scenes are gone by now; anything still listed is a component that outlived them.
    for (Collider* c : m_Colliders) c->m_Id = {};
    for (Rigidbody* b : m_Bodies) b->m_Id = {};
    for (Joint* j : m_Joints) {
        j->m_Id = {};
        j->m_Registered = false;
    }
    m_Colliders.clear();
    m_Bodies.clear();
    m_Joints.clear();
}

// ---- registration --------------------------------------------------------------------------

physics::Pose PhysicsSystem::PoseOf(const Collider* c) const {
    return PoseOfTransform(c->transform());
}

// Builds on the cached body, scale, layer and receiver flag, so the caller must have set them
// already. An empty body id makes the collider static.
physics::ColliderDesc PhysicsSystem::DescFor(Collider* c) {
    physics::ColliderDesc d;
    d.shape = c->ShapeDescInternal();
    d.body = c->m_Body ? c->m_Body->m_Id : physics::BodyId{};
    d.pose = PoseOf(c);
    d.scale = c->m_Scale;
    d.isTrigger = c->m_IsTrigger;
    d.layer = c->m_Layer;
    d.reportContacts = c->m_HasReceivers;
    d.user = static_cast<void*>(c);
    return d;
}

// The order matters: body, layer, scale and receiver flag are cached first because DescFor reads
// them. While m_Id is still empty, UpdateReceiverFlag only stores the flag, and it reaches the
// world through the description.
void PhysicsSystem::Register(Collider* c) {
    if (c->m_Id) return;
    Transform* t = c->transform();
    c->m_Body = NearestBody(c);
    c->m_Layer = c->gameObject()->layer();
    c->m_Scale = t->lossyScale();
    c->m_ReceiversStamp = 0;
    UpdateReceiverFlag(c);
    c->m_Id = m_World.CreateCollider(DescFor(c));
    // Records the transform version the collider was created at, so the next sync does not place
    // it again.
    c->m_SyncedVersion = t->changeVersion();
    if (c->m_Body) c->m_Body->m_Colliders.push_back(c);
    c->m_Index = static_cast<int>(m_Colliders.size());
    m_Colliders.push_back(c);
}

void PhysicsSystem::Unregister(Collider* c) {
    if (!c->m_Id) return;
    m_World.DestroyCollider(c->m_Id);
    c->m_Id = {};
    if (c->m_Body) std::erase(c->m_Body->m_Colliders, c);
    c->m_Body = nullptr;
    RemoveFrom(m_Colliders, c);
}

void PhysicsSystem::Register(Rigidbody* b) {
    if (b->m_Id) return;
    // The body gets its id and its place in the list before ReattachBelow runs, since the
    // reattached colliders look for a registered body and hand its id to the world.
    b->m_Id = m_World.CreateBody(b->DescInternal());
    b->m_SyncedVersion = b->transform()->changeVersion();
    b->m_HasMoveTarget = false;
    b->m_Index = static_cast<int>(m_Bodies.size());
    m_Bodies.push_back(b);
    // Colliders below that belonged to a farther body (or none) move into this one.
    ReattachBelow(b->gameObject());
    // Joints that were waiting for this body can now be bound.
    m_JointsPending = true;
}

void PhysicsSystem::Unregister(Rigidbody* b) {
    if (!b->m_Id) return;
    // The list is taken over first, so that the body holds no colliders while they are cut loose
    // one by one.
    std::vector<Collider*> colliders = std::move(b->m_Colliders);
    b->m_Colliders.clear();
    // The world keeps them as static colliders; they look for another body at the next sync
    // (unless they leave too, as they do when the whole object goes).
    for (Collider* c : colliders) {
        c->m_Body = nullptr;
        m_PendingAttach.emplace_back(c);
    }
    m_World.DestroyBody(b->m_Id);
    b->m_Id = {};
    RemoveFrom(m_Bodies, b);
    // Destroying the body also ends joints in the world. They are not broken, so their components
    // stay and wait to be bound again.
    HandleReleasedJoints(false);
    m_Dirty = true;
}

// Only lists the joint. BindJoints creates it during a sync, when its bodies are in the world and
// their poses are current.
void PhysicsSystem::Register(Joint* j) {
    if (j->m_Registered) return;
    j->m_Registered = true;
    j->m_Index = static_cast<int>(m_Joints.size());
    m_Joints.push_back(j);
    m_JointsPending = true;
    m_Dirty = true;
}

void PhysicsSystem::Unregister(Joint* j) {
    if (!j->m_Registered) return;
    // A joint still waiting for its bodies has no id, so there is nothing in the world to destroy.
    if (j->m_Id) m_World.DestroyJoint(j->m_Id);
    j->m_Id = {};
    j->m_Registered = false;
    RemoveFrom(m_Joints, j);
}

void PhysicsSystem::RebuildJoint(Joint* j) {
    if (!j->m_Registered) return;
    if (j->m_Id) m_World.DestroyJoint(j->m_Id);
    j->m_Id = {};
    // The joint stays listed without an id, which is what BindJoints looks for, so the next sync
    // makes it again from the poses of that moment.
    m_JointsPending = true;
    m_Dirty = true;
}

void PhysicsSystem::RefreshShape(Collider* c) {
    if (!c->m_Id) return;
    m_World.SetColliderShape(c->m_Id, c->ShapeDescInternal(), c->m_Scale);
}

void PhysicsSystem::RefreshTrigger(Collider* c) {
    if (!c->m_Id) return;
    m_World.SetColliderTrigger(c->m_Id, c->m_IsTrigger);
    RefreshShape(c);  // a mesh collider's kind depends on it
}

void PhysicsSystem::Reattach(Collider* c) {
    if (!c->m_Id) return;
    Rigidbody* body = NearestBody(c);
    // A collider that keeps its nearest body skips the move, so ReattachBelow can offer it the
    // whole subtree without disturbing colliders that sit under a nearer body.
    if (body != c->m_Body) {
        if (c->m_Body) std::erase(c->m_Body->m_Colliders, c);
        c->m_Body = body;
        if (body) body->m_Colliders.push_back(c);
        m_World.SetColliderBody(c->m_Id, body ? body->m_Id : physics::BodyId{}, PoseOf(c));
        // The receivers include those on the body's object, so a new body means gathering them
        // again.
        c->m_ReceiversStamp = 0;
        UpdateReceiverFlag(c);
    }
    RefreshShape(c);         // a mesh collider's kind depends on its body
    c->m_SyncedVersion = 0;  // place it again at the next sync
    m_Dirty = true;
}

void PhysicsSystem::ReattachBelow(GameObject* root) {
    std::vector<Collider*> colliders;
    root->GetComponentsInChildren(colliders);
    for (Collider* c : colliders)
        if (c->m_Id) Reattach(c);
}

bool PhysicsSystem::GatherReceivers(Collider* c) {
    GameObject* go = c->gameObject();
    // The body's object counts separately only when it differs from the collider's own; otherwise
    // its components would be listed, and called, twice.
    GameObject* bodyGo = c->m_Body && c->m_Body->gameObject() != go ? c->m_Body->gameObject() : nullptr;
    const uint64_t stamp = go->componentsStamp(), bodyStamp = bodyGo ? bodyGo->componentsStamp() : 0;
    // Both stamps unchanged means the same component lists as last time, so the cached receivers
    // still hold and the scan is skipped.
    if (stamp == c->m_ReceiversStamp && bodyStamp == c->m_BodyReceiversStamp) return false;
    c->m_ReceiversStamp = stamp;
    c->m_BodyReceiversStamp = bodyStamp;
    c->m_Receivers.clear();
    auto add = [&](GameObject* from) {
        for (const auto& comp : from->components())
            if (IsReceiver(comp.get())) c->m_Receivers.emplace_back(static_cast<Behaviour*>(comp.get()));
    };
    add(go);
    if (bodyGo) add(bodyGo);
    return true;
}

void PhysicsSystem::UpdateReceiverFlag(Collider* c) {
    if (!GatherReceivers(c)) return;
    const bool has = !c->m_Receivers.empty();
    // The world hears only about a change between none and some; going from one receiver to two
    // changes the list but not the flag.
    if (has == c->m_HasReceivers) return;
    c->m_HasReceivers = has;
    if (c->m_Id) m_World.SetColliderReportContacts(c->m_Id, has);
}

// ---- keeping the world in step -------------------------------------------------------------

void PhysicsSystem::SyncTransforms() {
    Sync(false);
}

void PhysicsSystem::Sync(bool full) {
    // A query with nothing moved and nothing dirty ends here. A full sync goes on regardless,
    // because it also looks for changes that this test does not cover.
    if (!full && !m_Dirty && Transform::globalChangeVersion() == m_SyncedGlobalVersion) return;
    // Cleared before the work, not after it: Reattach sets the flag again, and that request must
    // survive for the next sync.
    m_Dirty = false;
    if (!m_PendingAttach.empty()) {
        std::vector<Ref<Collider>> pending;
        pending.swap(m_PendingAttach);
        // Colliders that have gone or left the world since they were queued are skipped.
        for (Ref<Collider>& r : pending)
            if (Collider* c = r.get(); c && c->m_Id) Reattach(c);
    }
    // Bodies first: colliders of a body are placed relative to its new pose.
    for (Rigidbody* b : m_Bodies) SyncBody(b, full);
    for (Collider* c : m_Colliders) SyncCollider(c, full);
    // Comes last because a joint is made from the current poses, which the two loops above have
    // just brought up to date.
    BindJoints();
    m_SyncedGlobalVersion = Transform::globalChangeVersion();
}

void PhysicsSystem::SyncBody(Rigidbody* b, bool) {
    Transform* t = b->transform();
    // WriteBack stores the version after its own writes, so a difference here means that something
    // else moved the transform.
    if (t->changeVersion() == b->m_SyncedVersion) return;
    // A kinematic body follows its transform; a dynamic one is teleported (and keeps its
    // velocity). Either way a pending MovePosition is overruled.
    m_World.SetBodyPose(b->m_Id, PoseOfTransform(t), true);
    b->m_HasMoveTarget = false;
    b->m_SyncedVersion = t->changeVersion();
}

void PhysicsSystem::SyncCollider(Collider* c, bool full) {
    Transform* t = c->transform();
    if (t->changeVersion() != c->m_SyncedVersion) {
        const Vector3 scale = t->lossyScale();
        // The shape is sent again only when the scale itself changed; a plain move or turn costs
        // no rebuild.
        if (!(scale == c->m_Scale)) {
            c->m_Scale = scale;
            m_World.SetColliderShape(c->m_Id, c->ShapeDescInternal(), scale);
        }
        // A collider on its body's own object rides along with the body. One without a body, or on
        // a child object, needs its own pose sent.
        if (!c->m_Body || c->m_Body->transform() != t) m_World.SetColliderPose(c->m_Id, PoseOf(c));
        c->m_SyncedVersion = t->changeVersion();
    }
    // The light sync stops here. Queries can do without the stored layer, since their filter reads
    // it live from the object.
    if (!full) return;
    if (const int layer = c->gameObject()->layer(); layer != c->m_Layer) {
        c->m_Layer = layer;
        m_World.SetColliderLayer(c->m_Id, layer);
    }
    if (c->ShapeOutdatedInternal()) m_World.SetColliderShape(c->m_Id, c->ShapeDescInternal(), c->m_Scale);
    // Done before each step, so that the world knows which colliders must report contacts during
    // it.
    UpdateReceiverFlag(c);
}

void PhysicsSystem::BindJoints() {
    if (!m_JointsPending) return;
    // Cleared first and set again below by any joint that still has to wait, so the loop is
    // skipped once none is left waiting.
    m_JointsPending = false;
    for (Joint* j : m_Joints) {
        if (j->m_Id) continue;
        Rigidbody* own = j->GetComponent<Rigidbody>();
        Rigidbody* connected = j->m_ConnectedBody.get();
        if (!own || !own->m_Id || (connected && !connected->m_Id)) {
            m_JointsPending = true;  // waits for its bodies to join the world
            continue;
        }
        // Does not set the pending flag, so a joint connected to its own body stays unbound
        // without causing retries.
        if (connected == own) continue;  // nothing to hold
        physics::JointDesc d = j->DescInternal();
        d.body = own->m_Id;
        // An empty id stands for the world, so a joint without a connected body holds its own body
        // in place there.
        d.connected = connected ? connected->m_Id : physics::BodyId{};
        j->m_Id = m_World.CreateJoint(d);
    }
}

void PhysicsSystem::HandleReleasedJoints(bool broken) {
    for (void* user : m_World.TakeReleasedJoints()) {
        auto* j = static_cast<Joint*>(user);
        // Skips joints that have left the system, have no id, or already hold a new joint that is
        // alive in the world.
        if (!j->m_Registered || !j->m_Id || m_World.IsAlive(j->m_Id)) continue;
        // Emptied before Unregister, which would otherwise ask the world to destroy a joint that
        // has already ended.
        j->m_Id = {};
        if (broken) {
            // A broken joint is gone for good, as its component.
            Unregister(j);
            Object::Destroy(j);
        } else {
            m_JointsPending = true;
            m_Dirty = true;
        }
    }
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsSystem::OnFixedStep() {
    Simulate(Time::fixedDeltaTime());
}

void PhysicsSystem::Simulate(float dt) {
    // Full, so that layers, shapes and receiver flags are current as well as poses.
    Sync(true);
    m_World.Step(dt);
    WriteBack();
    HandleReleasedJoints(true);
    // WriteBack has just raised the global version with its own moves; taking it over keeps the
    // next query from syncing them back. It must happen before Dispatch, so that moves made by
    // callbacks still count as changes.
    m_SyncedGlobalVersion = Transform::globalChangeVersion();
    Dispatch();
    // By index: a listener may add another.
    for (size_t i = 0; i < m_StepListeners.size(); ++i) m_StepListeners[i]();
}

void PhysicsSystem::AddStepListener(StepListener listener) {
    // Adding the same listener twice has no effect, so each one runs once per step.
    if (std::find(m_StepListeners.begin(), m_StepListeners.end(), listener) == m_StepListeners.end())
        m_StepListeners.push_back(listener);
}

void PhysicsSystem::WriteBack() {
    m_Moved.clear();
    bool nested = false;
    for (const physics::MovedBody& mb : m_World.movedBodies()) {
        auto* b = static_cast<Rigidbody*>(mb.user);
        // Skips an entry whose body is no longer the one this component holds.
        if (!(b->m_Id == mb.body)) continue;
        const int depth = Depth(b->transform());
        // When every moved body is a root, order does not matter and the sort is skipped.
        nested |= depth > 0;
        m_Moved.push_back({depth, b, mb.pose});
    }
    // Parents first, so that a child body written later is not dragged along afterwards.
    if (nested)
        std::stable_sort(m_Moved.begin(), m_Moved.end(),
                         [](const Moved& a, const Moved& b) { return a.depth < b.depth; });
    for (const Moved& m : m_Moved) {
        Transform* t = m.body->transform();
        t->SetPositionAndRotation(m.pose.position, m.pose.rotation);
        // Reading a child transform settles it, so that a later move of its parent shows in
        // its change version again.
        if (t->parent()) (void)t->position();
        // Marks the pose as the system's own. Otherwise SyncBody would take it for an outside move
        // and teleport the body to where it already is.
        m.body->m_SyncedVersion = t->changeVersion();
        m.body->m_HasMoveTarget = false;
        // The body carried its colliders along, so their versions are settled and recorded too,
        // which keeps SyncCollider from placing them again.
        for (Collider* c : m.body->m_Colliders) {
            Transform* ct = c->transform();
            if (ct != t) (void)ct->position();
            c->m_SyncedVersion = ct->changeVersion();
        }
    }
}

// ---- callbacks -----------------------------------------------------------------------------

bool PhysicsSystem::CollectReceivers(Collider* c, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    // The flags were brought up to date when the step began; the list follows the components
    // as they are now (a callback may have added or removed some).
    if (!c->m_HasReceivers) return false;
    GatherReceivers(c);
    // Copied, because a callback may lead to the collider's own list being gathered again while
    // the copy is being walked.
    out.assign(c->m_Receivers.begin(), c->m_Receivers.end());
    return !out.empty();
}

// The removal counter is the quick test: while it equals the value Dispatch noted, no collider has
// left and the two id lookups can be skipped.
bool PhysicsSystem::BothAlive(const physics::PairEvent& e) {
    // The pairs were all alive when the step ended; only a removal since can have ended one.
    if (m_World.colliderRemovals() == m_RemovalsSeen) return true;
    return m_World.IsAlive(e.a) && m_World.IsAlive(e.b);
}

void PhysicsSystem::Dispatch() {
    // A callback that steps the world again dispatches that step inside this one.
    const uint64_t outer = m_RemovalsSeen;
    m_RemovalsSeen = m_World.colliderRemovals();
    for (const physics::PairEvent& e : m_World.events()) {
        // A collider that left (deactivated, disabled, destroyed) during earlier callbacks of
        // this step gets no more of them.
        if (!BothAlive(e)) continue;
        auto* a = static_cast<Collider*>(m_World.GetColliderUser(e.a));
        auto* b = static_cast<Collider*>(m_World.GetColliderUser(e.b));
        if (e.trigger)
            DispatchTrigger(e, a, b);
        else
            DispatchCollision(e, a, b);
    }
    // Restoring the older count keeps the outer loop alert. If it noted 5 and a callback removed a
    // collider and stepped again, the inner run noted 6; back at 5, the outer loop sees 6 and
    // checks its pairs by id.
    m_RemovalsSeen = outer;
}

template <class Arg, class MakeArg>
bool PhysicsSystem::Deliver(const physics::PairEvent& e, Collider* self, void (Behaviour::*handler)(Arg),
                            MakeArg&& makeArg) {
    // Without receivers the argument is never built, which spares making a Collision nobody reads.
    // True lets the other side have its turn.
    if (!CollectReceivers(self, m_ReceiverScratch)) return true;
    // Lent out while the callbacks run: one of them may step the world again, which reuses it.
    std::vector<Ref<Behaviour>> receivers;
    receivers.swap(m_ReceiverScratch);
    // Built once and shared by all receivers on this side.
    const auto arg = makeArg();
    for (Ref<Behaviour>& r : receivers) {
        // Checked before each call, since the callback before it may have removed either collider;
        // false also keeps the other side from being told.
        if (!BothAlive(e)) return false;
        Behaviour* beh = r.get();
        // A receiver destroyed by an earlier callback is passed over while the rest still get
        // theirs.
        if (!beh) continue;
        GuardedCall([&] { (beh->*handler)(arg); });
    }
    receivers.clear();
    m_ReceiverScratch.swap(receivers);
    return BothAlive(e);
}

void PhysicsSystem::DispatchTrigger(const physics::PairEvent& e, Collider* a, Collider* b) {
    const auto handler =
        ForPhase(e.phase, &Behaviour::OnTriggerEnter, &Behaviour::OnTriggerStay, &Behaviour::OnTriggerExit);
    // Each side is handed the other collider. The second delivery depends on the first having left
    // the pair alive.
    if (Deliver(e, a, handler, [&] { return b; })) Deliver(e, b, handler, [&] { return a; });
}

void PhysicsSystem::DispatchCollision(const physics::PairEvent& e, Collider* a, Collider* b) {
    auto velocityOf = [&](const Collider* c) -> Vector3 {
        const Rigidbody* body = c->m_Body;
        if (!body || !body->m_Id) return {};
        // The step has already changed a dynamic body's velocity in resolving the contact, so the
        // speed of impact is the one from before it.
        return body->isKinematic() ? m_World.GetVelocity(body->m_Id)
                                   : m_World.GetVelocityBeforeStep(body->m_Id);
    };
    auto collision = [&](Collider* self, Collider* other, bool flip) {
        Collision col;
        col.collider = other;
        col.rigidbody = other->m_Body;
        col.gameObject = other->gameObject();
        // Prefers the body's transform, while gameObject above remains the object that carries the
        // collider.
        col.transform = other->m_Body ? other->m_Body->transform() : other->transform();
        // Seen from self: falling at (0, -5, 0) onto a collider without a body gives 0 - (-5), so
        // (0, 5, 0). The other side gets the opposite sign.
        col.relativeVelocity = velocityOf(other) - velocityOf(self);
        // All pairs share one contact array; the event names its slice by first index and count.
        const auto contacts = m_World.contacts().subspan(e.firstContact, e.contactCount);
        col.contacts.reserve(contacts.size());
        for (const physics::ContactInfo& ci : contacts) {
            // The stored normals are oriented for a, so b gets them reversed, and the impulse with
            // them. Two contacts with normal (0, 1, 0) and impulses 2 and 3 add (0, 5, 0) for a
            // and (0, -5, 0) for b.
            const Vector3 n = flip ? -ci.normal : ci.normal;
            col.contacts.push_back({ci.point, n, self, other, ci.separation});
            col.impulse += n * ci.impulse;
        }
        return col;
    };
    const auto handler = ForPhase(e.phase, &Behaviour::OnCollisionEnter, &Behaviour::OnCollisionStay,
                                  &Behaviour::OnCollisionExit);
    if (Deliver(e, a, handler, [&] { return collision(a, b, false); }))
        Deliver(e, b, handler, [&] { return collision(b, a, true); });
}

}  // namespace engine
