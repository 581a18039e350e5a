// Stepping, bodies moved by the step, and the Enter / Stay / Exit diff of collider pairs.
#include <algorithm>

#include <LinearMath/btPoolAllocator.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/backend/BoxFaceAlgorithm.h"
#include "engine/physics/backend/BulletConvert.h"
#include "engine/physics/backend/HullPairAlgorithm.h"
#include "engine/physics/backend/TriggerOverlapAlgorithm.h"
#include "engine/physics/backend/WorldImpl.h"

namespace engine::physics {
namespace {

// A collision pair counts while its contacts are this close (Bullet keeps contact points a
// little beyond touching); a trigger pair needs real overlap.
constexpr btScalar kContactSlop = btScalar(0.01);
constexpr btScalar kTriggerSlop = btScalar(0);

struct Candidate {
    uint64_t key;
    uint32_t genA, genB;
    int manifold;
    bool trigger;
    bool flipped;  // the manifold's first object holds collider b
};

uint64_t KeyOf(uint32_t slotA, uint32_t slotB) {
    return (static_cast<uint64_t>(slotA) << 32) | slotB;
}
uint32_t SlotA(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}
uint32_t SlotB(uint64_t key) {
    return static_cast<uint32_t>(key & 0xffffffffu);
}

}  // namespace

EventDispatcher::EventDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config),
      m_Algorithms(static_cast<size_t>(m_collisionAlgorithmPoolAllocator->getElementSize())) {
    setNearCallback(&EventDispatcher::NearCallback);
}

btPersistentManifold* EventDispatcher::getNewManifold(const btCollisionObject* b0,
                                                      const btCollisionObject* b1) {
    if (m_persistentManifoldPoolAllocator->getFreeCount() > 0)
        return btCollisionDispatcher::getNewManifold(b0, b1);
    // As Bullet makes one, in an overflow cell instead of the heap.
    const btScalar breaking =
        (m_dispatcherFlags & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
            ? btMin(b0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                    b1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
            : gContactBreakingThreshold;
    const btScalar processing =
        btMin(b0->getContactProcessingThreshold(), b1->getContactProcessingThreshold());
    auto* manifold = new (m_Manifolds.Take()) btPersistentManifold(b0, b1, 0, breaking, processing);
    manifold->m_index1a = m_manifoldsPtr.size();
    m_manifoldsPtr.push_back(manifold);
    return manifold;
}

void EventDispatcher::releaseManifold(btPersistentManifold* manifold) {
    // Islands are made of touching bodies, so a body asleep on one that goes away (destroyed,
    // cut, its shape changed) or that drops out of its bounds would stay asleep in the air:
    // losing a touch wakes it.
    if (manifold->getNumContacts() > 0) {
        auto* a = const_cast<btCollisionObject*>(manifold->getBody0());
        auto* b = const_cast<btCollisionObject*>(manifold->getBody1());
        if (a->hasContactResponse() && b->hasContactResponse()) {
            if (a->getActivationState() == ISLAND_SLEEPING && !a->isStaticOrKinematicObject()) a->activate();
            if (b->getActivationState() == ISLAND_SLEEPING && !b->isStaticOrKinematicObject()) b->activate();
        }
    }
    if (!m_Manifolds.Owns(manifold)) {
        btCollisionDispatcher::releaseManifold(manifold);
        return;
    }
    clearManifold(manifold);
    const int at = manifold->m_index1a;
    m_manifoldsPtr.swap(at, m_manifoldsPtr.size() - 1);
    m_manifoldsPtr[at]->m_index1a = at;
    m_manifoldsPtr.pop_back();
    manifold->~btPersistentManifold();
    m_Manifolds.Give(manifold);
}

void* EventDispatcher::allocateCollisionAlgorithm(int size) {
    const auto bytes = static_cast<size_t>(size);
    if (m_collisionAlgorithmPoolAllocator->getFreeCount() > 0 ||
        bytes > static_cast<size_t>(m_collisionAlgorithmPoolAllocator->getElementSize()))
        return btCollisionDispatcher::allocateCollisionAlgorithm(size);
    return m_Algorithms.Take();
}

void EventDispatcher::freeCollisionAlgorithm(void* ptr) {
    if (ptr && m_Algorithms.Owns(ptr))
        m_Algorithms.Give(ptr);
    else
        btCollisionDispatcher::freeCollisionAlgorithm(ptr);
}

btCollisionAlgorithm* EventDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                     const btCollisionObjectWrapper* b,
                                                     btPersistentManifold* shared,
                                                     ebtDispatcherQueryType query) {
    // Triangles of a mesh share their mesh's manifold; they keep Bullet's test.
    if (query == BT_CONTACT_POINT_ALGORITHMS && !shared && TriggerOverlapAlgorithm::Handles(a, b)) {
        btCollisionAlgorithmConstructionInfo info(this, -1);
        return new (allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm)))
            TriggerOverlapAlgorithm(info, a, b);
    }
    bool boxFirst = false;
    if (query == BT_CONTACT_POINT_ALGORITHMS && !shared && BoxFaceAlgorithm::Handles(a, b, boxFirst)) {
        btCollisionAlgorithmConstructionInfo info(this, -1);
        return new (allocateCollisionAlgorithm(sizeof(BoxFaceAlgorithm))) BoxFaceAlgorithm(info, boxFirst);
    }
    if (query == BT_CONTACT_POINT_ALGORITHMS && !shared && HullPairAlgorithm::Handles(a, b)) {
        btCollisionAlgorithmConstructionInfo info(this, -1);
        return new (allocateCollisionAlgorithm(sizeof(HullPairAlgorithm))) HullPairAlgorithm(info);
    }
    return btCollisionDispatcher::findAlgorithm(a, b, shared, query);
}

void EventDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (!pair.m_algorithm) return;
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!((o0->getUserIndex3() | o1->getUserIndex3()) & (objflags::kTrigger | objflags::kReports))) return;
    auto& self = static_cast<EventDispatcher&>(dispatcher);
    self.m_Scratch.resize(0);
    pair.m_algorithm->getAllContactManifolds(self.m_Scratch);
    for (int i = 0; i < self.m_Scratch.size(); ++i)
        if (self.m_Scratch[i]->getNumContacts() > 0) self.noted.push_back(self.m_Scratch[i]);
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *m;
    w.moved.clear();
    w.events.clear();
    w.contacts.clear();
    if (!(dt > 0.0f)) return;
    w.FlushAll();
    if (dt != w.lastDt) {
        w.lastDt = dt;
        w.bodies.ForEach([&](BodyId, BodyRec& b) {
            if (b.type == BodyType::Dynamic) w.ApplyDamping(b, dt);
        });
        w.joints.ForEach([&](JointId, JointRec& j) { w.ApplyBreakThreshold(j, dt); });
    }

    // Work that waits for the step: accelerations and kinematic targets.
    w.targetMoved.clear();
    for (BodyId id : w.pendingBodies) {
        BodyRec* b = w.bodies.Get(id);
        if (!b) continue;
        b->queued = false;
        btRigidBody* rb = b->rb.get();
        if (b->type == BodyType::Dynamic) {
            rb->applyCentralForce(b->pendingAcceleration * b->mass);
            rb->setAngularVelocity(rb->getAngularVelocity() +
                                   b->pendingAngularAcceleration * dt * b->angularFactor);
        } else if (b->hasTarget) {
            // Only the world transform moves: Bullet derives the kinematic velocity from the
            // step between the interpolation transform and this one.
            rb->setWorldTransform(b->ComFrame(b->target));
            w.SyncBodyTriggers(*b, false);
            w.targetMoved.push_back(id);
        }
        b->hasTarget = false;
        b->pendingAcceleration.setZero();
        b->pendingAngularAcceleration.setZero();
    }
    w.pendingBodies.clear();
    w.SleepStillKinematics(dt);

    btAlignedObjectArray<btRigidBody*>& dynamic = w.world->getNonStaticRigidBodies();
    for (int i = 0; i < dynamic.size(); ++i)
        if (dynamic[i]->getUserIndex3() & objflags::kHasTriggers)
            if (BodyRec* b = w.bodies.AtSlot(static_cast<uint32_t>(dynamic[i]->getUserIndex2())))
                w.MatchTriggerSleep(*b);
    if (w.reportingColliders > 0) {
        // Collision callbacks report the velocities from before the contacts were resolved.
        for (int i = 0; i < dynamic.size(); ++i)
            if (BodyRec* b = w.bodies.AtSlot(static_cast<uint32_t>(dynamic[i]->getUserIndex2())))
                b->velocityBeforeStep = dynamic[i]->getLinearVelocity();
    }

    w.dispatcher.noted.clear();
    w.world->stepSimulation(dt, 0, dt);

    for (int i = 0; i < dynamic.size(); ++i) {
        btRigidBody* rb = dynamic[i];
        const bool active = rb->isActive();
        if (!active && !(rb->getUserIndex3() & objflags::kWasActive)) continue;  // slept through
        const uint32_t slot = static_cast<uint32_t>(rb->getUserIndex2());
        BodyRec* b = w.bodies.AtSlot(slot);
        if (!b || b->type != BodyType::Dynamic) continue;
        // A body that just fell asleep still moved during this step.
        if (active || b->wasActive) {
            const btVector3 av = rb->getAngularVelocity();
            if (av.length2() > btScalar(b->maxAngularVelocity) * b->maxAngularVelocity)
                rb->setAngularVelocity(av.normalized() * b->maxAngularVelocity);
            w.moved.push_back({w.bodies.IdAtSlot(slot), b->user, ToEngine(b->Pose())});
            w.SyncBodyTriggers(*b, false);
        }
        b->wasActive = active;
        const int flags = rb->getUserIndex3() & ~objflags::kWasActive;
        rb->setUserIndex3(active ? flags | objflags::kWasActive : flags);
    }
    for (BodyId id : w.targetMoved)
        if (BodyRec* b = w.bodies.Get(id)) w.moved.push_back({id, b->user, ToEngine(b->Pose())});
    w.CheckBrokenJoints(dt);
    w.CollectPairs();
    w.aabbsStale = true;
}

std::span<const MovedBody> PhysicsWorld::movedBodies() const {
    return m->moved;
}
std::span<const PairEvent> PhysicsWorld::events() const {
    return m->events;
}
std::span<const ContactInfo> PhysicsWorld::contacts() const {
    return m->contacts;
}

// Bullet keeps contact points from earlier steps and drops them only when they separate along
// their old normal, so a collider sliding right through a trigger would keep a stale deep
// point. Trigger manifolds are therefore emptied as soon as they are read: the next step's
// narrow phase adds what overlaps then. Only pairs the narrow phase tested this step are
// noted; a pair that Bullet did not test (both sides asleep or static) keeps its state
// instead of ending.
bool PhysicsWorld::Impl::ColliderAwake(const ColliderRec& c) const {
    if (c.object && c.objectInWorld) return c.object->isActive();
    if (const BodyRec* b = bodies.Get(c.body)) return b->rb->isActive();
    return true;
}

void PhysicsWorld::Impl::CollectPairs() {
    static thread_local std::vector<Candidate> candidates;
    candidates.clear();
    const std::vector<const btPersistentManifold*>& noted = dispatcher.noted;
    for (int i = 0; i < static_cast<int>(noted.size()); ++i) {
        const btPersistentManifold* mf = noted[static_cast<size_t>(i)];
        const int n = mf->getNumContacts();
        // Every point of one manifold belongs to the same pair of colliders (compounds get one
        // manifold per child).
        const btManifoldPoint& first = mf->getContactPoint(0);
        ColliderId id0, id1;
        ColliderRec* c0 = ColliderOf(mf->getBody0(), first.m_index0, &id0);
        ColliderRec* c1 = ColliderOf(mf->getBody1(), first.m_index1, &id1);
        if (!c0 || !c1 || id0 == id1) continue;
        const bool trigger = c0->trigger || c1->trigger;
        if (!c0->reportContacts && !c1->reportContacts) continue;
        const btScalar slop = trigger ? kTriggerSlop : kContactSlop;
        bool touching = false;
        for (int p = 0; p < n && !touching; ++p) touching = mf->getContactPoint(p).getDistance() <= slop;
        if (!touching) continue;
        if (trigger) const_cast<btPersistentManifold*>(mf)->clearManifold();
        const bool flipped = id0.index > id1.index;
        if (flipped) std::swap(id0, id1);
        candidates.push_back(
            {KeyOf(id0.index - 1, id1.index - 1), id0.generation, id1.generation, i, trigger, flipped});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.key != b.key ? a.key < b.key : a.manifold < b.manifold;
    });

    static thread_local std::vector<TrackedPair> current;
    current.clear();
    auto emit = [&](PairPhase phase, const TrackedPair& p, size_t firstCandidate, size_t endCandidate) {
        PairEvent e;
        e.phase = phase;
        e.trigger = p.trigger;
        e.a = ColliderId{SlotA(p.key) + 1, p.genA};
        e.b = ColliderId{SlotB(p.key) + 1, p.genB};
        e.firstContact = static_cast<uint32_t>(contacts.size());
        if (phase != PairPhase::Exit && !p.trigger) {
            for (size_t k = firstCandidate; k < endCandidate; ++k) {
                const Candidate& cand = candidates[k];
                const btPersistentManifold* mf = noted[static_cast<size_t>(cand.manifold)];
                for (int q = 0; q < mf->getNumContacts(); ++q) {
                    const btManifoldPoint& pt = mf->getContactPoint(q);
                    if (pt.getDistance() > kContactSlop) continue;
                    ContactInfo info;
                    info.point = ToEngine((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * btScalar(0.5));
                    // Bullet's normal points from the manifold's second object to its first.
                    info.normal = ToEngine(cand.flipped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
                    info.separation = pt.getDistance();
                    info.impulse = pt.getAppliedImpulse();
                    contacts.push_back(info);
                }
            }
        }
        e.contactCount = static_cast<uint32_t>(contacts.size()) - e.firstContact;
        events.push_back(e);
    };

    size_t prev = 0;
    size_t k = 0;
    while (k < candidates.size() || prev < pairs.size()) {
        // The next current pair: a run of candidates with one key.
        const bool haveCur = k < candidates.size();
        size_t end = k;
        TrackedPair cur;
        if (haveCur) {
            while (end < candidates.size() && candidates[end].key == candidates[k].key) ++end;
            cur = {candidates[k].key, candidates[k].genA, candidates[k].genB, candidates[k].trigger};
        }
        const bool havePrev = prev < pairs.size();
        if (havePrev && (!haveCur || pairs[prev].key < cur.key)) {
            const TrackedPair& p = pairs[prev++];
            const ColliderRec* ca = colliders.Get(ColliderId{SlotA(p.key) + 1, p.genA});
            const ColliderRec* cb = colliders.Get(ColliderId{SlotB(p.key) + 1, p.genB});
            // A collider that was removed (or replaced in its slot) leaves without an Exit.
            if (!ca || !cb) continue;
            if (!ColliderAwake(*ca) && !ColliderAwake(*cb)) {
                // Not tested this step (both sides asleep or static): the pair holds. A
                // trigger keeps reporting Stay; resting contacts stay silent until they move.
                if (p.trigger) emit(PairPhase::Stay, p, 0, 0);
                current.push_back(p);
                continue;
            }
            emit(PairPhase::Exit, p, 0, 0);
            continue;
        }
        if (havePrev && pairs[prev].key == cur.key) {
            const TrackedPair& p = pairs[prev++];
            const bool samePair = p.genA == cur.genA && p.genB == cur.genB;
            if (samePair && p.trigger == cur.trigger) {
                emit(PairPhase::Stay, cur, k, end);
            } else {
                if (samePair) emit(PairPhase::Exit, p, 0, 0);  // trigger pair became a collision or back
                emit(PairPhase::Enter, cur, k, end);
            }
        } else {
            emit(PairPhase::Enter, cur, k, end);
        }
        current.push_back(cur);
        k = end;
    }
    pairs.swap(current);
}

}  // namespace engine::physics
