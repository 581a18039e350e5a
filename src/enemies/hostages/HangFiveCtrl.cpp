/*
 * Listens to the locks of a hanging hostage and decides whether the remaining ones still hold.
 * Each cut breaks its own lock at once and schedules a check half a second later. If enough locks
 * are dead by then and the hostage is neither rescued nor dead, it is killed and the rest let go.
 */
#include "enemies/hostages/HangFiveCtrl.h"

#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "battle/BlockRound.h"
#include "enemies/hostages/FiveHangHostageLock.h"
#include "enemies/hostages/Hostage.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"
#include "roles/RagdollCtrl.h"

namespace game {

namespace {
const engine::Vector3 HeadHandleLift{0, 1.2f, 0};
const engine::Vector3 HeadRopeLift{0, 1.4f, 0};
}  // namespace

void HangFiveCtrl::Start() {
    for (auto& lock : locks) {
        if (!lock) continue;
        lock->onBeKill.push_back([self = engine::Ref<HangFiveCtrl>(this)](HostageLock* cut) {
            if (HangFiveCtrl* ctrl = self.get()) ctrl->OnLockBeKill(cut);
        });
    }
    if (!hostage) hostage = GetComponentInChildren<Hostage>();
    if (BlockRound* round = GetComponentInParent<BlockRound>()) round->useAccurateLineMesh = true;
}

void HangFiveCtrl::OnLockBeKill(HostageLock* lock) {
    GameDebug::Log("HangFiveCtrl -> OnLockBeKill");
    auto* hang = dynamic_cast<FiveHangHostageLock*>(lock);
    if (!hang) {
        GameDebug::LogError("inavlid type");
        return;
    }
    hang->Break();
    // Break has just set the head's handle moving; it is frozen again and raised by 1.2, while the
    // rope piece goes up by 1.4.
    if (hang->part == Part::Head) {
        if (engine::Rigidbody* end = hang->endCtrl.get()) {
            end->SetIsKinematic(true);
            end->transform()->SetPosition(end->transform()->position() + HeadHandleLift);
        }
        if (engine::Transform* rope = headRope.get()) rope->SetPosition(rope->position() + HeadRopeLift);
    }
    // A restart may destroy the rig before the check comes.
    engine::Ref<HangFiveCtrl> self = this;
    DoActionDelay::DelayAction(CheckDelay, [self] {
        if (self) self->CheckResult();
    });
}

// Counts locks by isDead(), not breaked(), so holds that merely gave way in CheckResult are not
// taken for cuts by that call.
int HangFiveCtrl::CutCount() const {
    int n = 0;
    for (const auto& lock : locks)
        if (lock && lock->isDead()) ++n;
    return n;
}

void HangFiveCtrl::CheckResult() {
    // With the default of 4, three cuts change nothing and the fourth brings the hostage down.
    if (CutCount() < fallCutCount) return;
    Hostage* h = hostage.get();
    // Quick cuts each schedule a check; after the first one kills the hostage, the later ones stop
    // here.
    if (!h || h->rescued() || h->dead()) return;
    h->ReceiveDeadlyDamage();
    for (auto& lock : locks) {
        if (!lock) continue;
        lock->DestroyJoint();
        // Does nothing for locks broken by their own cut, so only the remaining rope ends are
        // flung.
        lock->Break();
    }
    // Nothing holds the body any more.
    if (engine::Rigidbody* body = h->Rigidbody()) body->SetIsKinematic(false);
    if (engine::CapsuleCollider* capsule = h->capsuleCollider()) capsule->SetIsTrigger(false);
}

void HangFiveCtrl::SetRagdoll() {
    if (auto* ragdoll = GetComponent<RagdollCtrl>()) ragdoll->ShowRagdoll();
}

void HangFiveCtrl::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("locks", locks);
    v.Field("hostage", hostage);
    v.Field("headRope", headRope);
    v.Field("fallCutCount", fallCutCount);
}

}  // namespace game
