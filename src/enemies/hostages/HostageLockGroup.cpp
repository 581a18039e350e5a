/*
 * Gathers the locks below it, hides them and the hostage until their round, and frees the hostage
 * when the last lock is cut. Each lock reports through OnLockKill, which checks the whole list
 * again instead of keeping a count. The list is filled in Start, so hiding, showing and checking
 * depend on Start having run.
 */
#include "enemies/hostages/HostageLockGroup.h"

#include <fmt/format.h>

#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "enemies/hostages/Hostage.h"
#include "enemies/hostages/HostageLock.h"
#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

namespace {
constexpr float HideDelay = 0.02f;
}

void HostageLockGroup::Start() {
    locks.clear();
    for (HostageLock* lock : GetComponentsInChildren<HostageLock>(true)) locks.emplace_back(lock);
    // The round index is set when the battle collects its rounds, which may come after this:
    // decide a moment later.
    engine::Ref<HostageLockGroup> self = this;
    DoActionDelay::DelayAction(HideDelay, [self] {
        if (!self) return;
        MBattleController* battle = self->GetComponentInParent<MBattleController>();
        // A group of round 1 is hidden while round 0 is current; a group of the current or an
        // earlier round stays as it is.
        if (battle && self->m_Round > battle->curRoundIndex()) self->SetPartsActive(false);
    });
}

void HostageLockGroup::OnActive(bool) {
    SetPartsActive(true);
}

void HostageLockGroup::SetPartsActive(bool active) {
    if (Hostage* h = hostage.get()) h->gameObject()->SetActive(active);
    for (auto& lock : locks)
        if (lock) lock->gameObject()->SetActive(active);
}

bool HostageLockGroup::AllLocksCut() const {
    for (const auto& lock : locks)
        if (lock && !lock->isDead()) return false;
    return true;
}

// Expects the lock to be marked dead already. Once the group is dead further reports are ignored,
// so the rescue and the round's OnBlockDie are triggered here only once.
void HostageLockGroup::OnLockKill(HostageLock* lock) {
    if (m_IsDead) return;
    const bool all = AllLocksCut();
    if (all) {
        m_IsDead = true;
        if (Hostage* h = hostage.get()) h->OnBeRescue();
        if (BlockRound* r = GetComponentInParent<BlockRound>()) r->OnBlockDie(this);
    }
    GameDebug::Log(fmt::format("{} unlock, all lockDie:{}", lock ? lock->gameObject()->name() : "", all));
}

void HostageLockGroup::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("hostage", hostage);
    v.Field("isDead", m_IsDead);
}

}  // namespace game
