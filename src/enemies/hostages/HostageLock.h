#pragma once
// One cuttable lock of a hostage (a rope or a chain): its own trigger volume notices the
// player's blade, and the cut marks it dead, cuts its simulated rope where the stroke crossed
// it, and tells its group and whoever listens (the hanging rig, the sleeping guard).
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
}
namespace rope {
class RopeCut;
}

namespace game {

class ColliderTrigger;
class HostageLockGroup;

class HostageLock : public engine::Behaviour {
    LS_COMPONENT(HostageLock, engine::Behaviour)
public:
    using KillHandler = std::function<void(HostageLock*)>;

    // The volume the blade must enter; unset: the first one among the children.
    engine::Ref<ColliderTrigger> sliceTrigger;
    // Whether cutting the lock also cuts its simulated rope.
    bool cutable = true;
    // Called after the lock is cut, with the lock.
    std::vector<KillHandler> onBeKill;

    bool isDead() const { return m_IsDead; }
    // The group among the parents, looked up on every use.
    HostageLockGroup* hostageLockGroup() const;
    // The rope cutter among the children, or null.
    rope::RopeCut* ropeCut() const { return m_RopeCut.get(); }

    // Marks the lock cut and reports it, once.
    void BeKill();
    // The breaking sound, at most one for all locks in a tenth of a second.
    void PlaySliceSound();
    // The world-space segment that cuts the rope for a cut at `cutPoint`: horizontal through it,
    // at the depth of the lock's trigger.
    void CutSegment(const engine::Vector3& cutPoint, engine::Vector3& from, engine::Vector3& to) const;

    void Awake() override;
    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // The blade entered the lock's trigger.
    void OnSliceTriggerEnter(engine::Collider* other);

private:
    bool m_IsDead = false;
    engine::Ref<rope::RopeCut> m_RopeCut;
    static inline float s_LastPlaySoundTime = 0;
};

}  // namespace game
