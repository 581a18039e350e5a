/*
 * Turns a blade contact into a cut lock. Start hooks the trigger volume, whose callback leads to
 * OnSliceTriggerEnter; that calls BeKill first, which tells the group and the listeners, and only
 * then works out where to cut the rope and show the effect. The death flag makes all this happen
 * once per lock, while the sound's time stamp is shared by all locks.
 */
#include "enemies/hostages/HostageLock.h"

#include <optional>

#include "base/GameDebug.h"
#include "blade/BladeContact.h"
#include "blade/KnifeLightPlayer.h"
#include "enemies/hostages/HostageEffects.h"
#include "enemies/hostages/HostageLockGroup.h"
#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/rope/RopeCut.h"
#include "props/PropEffects.h"
#include "roles/ColliderTrigger.h"

namespace game {

namespace {
constexpr float SoundInterval = 0.1f;
// The cut reaches well to the left of the stroke's point and a little to its right.
constexpr float CutReachLeft = 5.0f;
constexpr float CutReachRight = 2.0f;
const engine::Vector3 FXOffset{-0.2f, 0, 0};
}  // namespace

HostageLockGroup* HostageLock::hostageLockGroup() const {
    return GetComponentInParent<HostageLockGroup>();
}

void HostageLock::Awake() {
    m_RopeCut = GetComponentInChildren<rope::RopeCut>();
}

void HostageLock::Start() {
    if (!sliceTrigger) sliceTrigger = GetComponentInChildren<ColliderTrigger>();
    if (ColliderTrigger* trigger = sliceTrigger.get()) {
        // The callback holds a Ref and tests it on each call, so a contact that comes after the
        // lock is gone does nothing.
        trigger->onTriggerEnter = [self = engine::Ref<HostageLock>(this)](ColliderTrigger*,
                                                                          engine::Collider* other) {
            if (HostageLock* lock = self.get()) lock->OnSliceTriggerEnter(other);
        };
    }
}

void HostageLock::OnSliceTriggerEnter(engine::Collider* other) {
    if (m_IsDead) return;
    KnifeLightPlayer* blade = PlayerBladeOf(other);
    if (!blade) return;
    GameDebug::Log("cut rope");
    BeKill();
    ColliderTrigger* trigger = sliceTrigger.get();
    std::optional<engine::Vector3> cutPoint;
    // Takes the first recorded blade position, in the order of lastPoses, with a positive x in the
    // trigger's own space; the trigger's rotation therefore decides which side counts.
    if (trigger)
        for (const engine::Vector3& p : blade->lastPoses)
            if (trigger->transform()->InverseTransformPoint(p).x > 0) {
                cutPoint = p;
                break;
            }
    // A stroke that never reached the lock's positive side still frees it, but it has no
    // place to show the cut: neither the rope nor an effect at the world origin.
    if (!cutPoint) {
        PlaySliceSound();
        return;
    }
    if (cutable && m_RopeCut) {
        engine::Vector3 from, to;
        CutSegment(*cutPoint, from, to);
        m_RopeCut->Cut(from, to);
    }
    SpawnCutFX(*cutPoint + FXOffset);
    PlaySliceSound();
}

void HostageLock::CutSegment(const engine::Vector3& cutPoint, engine::Vector3& from,
                             engine::Vector3& to) const {
    const ColliderTrigger* trigger = sliceTrigger.get();
    const float z = trigger ? trigger->transform()->position().z : transform()->position().z;
    // A cut at x 1 runs from x -4 to x 3, both ends at the cut's height.
    from = {cutPoint.x - CutReachLeft, cutPoint.y, z};
    to = {cutPoint.x + CutReachRight, cutPoint.y, z};
}

void HostageLock::BeKill() {
    if (m_IsDead) return;
    // Must be set before the group is told: AllLocksCut reads it, and the last lock would
    // otherwise still count as whole. It also stops a handler that calls BeKill again.
    m_IsDead = true;
    if (HostageLockGroup* group = hostageLockGroup()) group->OnLockKill(this);
    // Handlers may add handlers (or destroy things): walk a copy.
    const std::vector<KillHandler> handlers = onBeKill;
    for (const KillHandler& h : handlers)
        if (h) h(this);
}

void HostageLock::PlaySliceSound() {
    // Several locks cut by one stroke fall within the same interval and sound once.
    if (!PassedSince(s_LastPlaySoundTime, SoundInterval)) return;
    PlayBattleSound("sound_broken", transform()->position(), 1.0f);
}

void HostageLock::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("sliceTrigger", sliceTrigger);
    v.Field("cutable", cutable);
    v.Field("isDead", m_IsDead);
}

}  // namespace game
