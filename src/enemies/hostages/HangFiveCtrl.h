#pragma once
// A hostage hung by five body parts, each held by a lock. Every cut lets its part go; when
// too many parts are let go before the hostage is freed, the last holds give way and the
// hostage falls to its death.
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

namespace game {

class FiveHangHostageLock;
class Hostage;
class HostageLock;

class HangFiveCtrl : public engine::Behaviour {
    LS_COMPONENT(HangFiveCtrl, engine::Behaviour)
public:
    enum class Part { Head = 0, LeftHand = 1, RightHand = 2, LeftFoot = 3, RightFoot = 4 };

    // Seconds from a cut to the check whether the rest still holds.
    static constexpr float CheckDelay = 0.5f;

    // The locks holding the hostage; set in the template.
    std::vector<engine::Ref<FiveHangHostageLock>> locks;
    // The hanging hostage; unset: the first one among the children.
    engine::Ref<Hostage> hostage;
    // The rope piece above the head, lifted away when the head lock is cut.
    engine::Ref<engine::Transform> headRope;
    // Cut locks at which the rest gives way (one hold left of five): a hostage freed by the
    // same stroke that cut its last locks is down before the check.
    int fallCutCount = 4;

    // Cut locks among `locks`.
    int CutCount() const;
    // Gives way when too many locks are cut and the hostage is still hanging.
    void CheckResult();
    // The ragdoll on this object (if any) goes limp; for animation events.
    void SetRagdoll();

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void OnLockBeKill(HostageLock* lock);
};

}  // namespace game
