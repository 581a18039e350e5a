/*
 * Watches a group of sliceable boxes and dies by whichever of two routes comes first. Each cut
 * reaches OnObjSliced through the handler added in Start, which looks for a box still alive;
 * Update polls the passage for boxes still inside it. Both end in Die, which acts only once.
 */
#include "props/BoxesWall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/slicing/Sliceable.h"
#include "props/PropEffects.h"
#include "roles/ColliderOverlapChecker.h"

namespace game {

namespace {
constexpr float SoundInterval = 0.1f;
constexpr int PassCheckFrames = 30;
}  // namespace

void BoxesWall::VisitFields(engine::FieldVisitor& v) {
    PropBlock::VisitFields(v);
    v.Field("passTrigger", passTrigger);
}

void BoxesWall::Start() {
    if (!passTrigger.get()) passTrigger = GetComponentInChildren<ColliderOverlapChecker>();
    m_SliceObjs.clear();
    for (slicing::Sliceable* box : GetComponentsInChildren<slicing::Sliceable>()) {
        m_SliceObjs.emplace_back(box);
        // The handler holds a Ref because a box may be cut after the wall is gone.
        box->onSliced.AddHandler([self = engine::Ref<BoxesWall>(this)](const slicing::SliceResult& r) {
            if (BoxesWall* wall = self.get()) wall->OnObjSliced(r);
        });
    }
}

void BoxesWall::OnObjSliced(const slicing::SliceResult&) {
    // Comes before the dead check, so boxes cut after the wall has died still make a sound.
    PlayBrokenSound();
    if (isDead()) return;
    // A box that no longer exists counts as cut. The box just cut must already be marked dead
    // here, or the last cut would not end the wall.
    for (const auto& box : m_SliceObjs)
        if (box.get() && !box->isDead()) return;
    Die();
}

void BoxesWall::Update() {
    if (isDead() || engine::Time::frameCount() % PassCheckFrames != 0) return;
    ColliderOverlapChecker* pass = passTrigger.get();
    if (!pass) return;
    for (engine::Collider* c : pass->overlapColliders()) {
        auto* box = c->gameObject()->GetComponent<slicing::Sliceable>();
        if (box && !box->isDead()) return;
    }
    Die();
}

void BoxesWall::PlayBrokenSound() {
    // Cuts at 2.00 s and 2.05 s give one sound, and another at 2.15 s gives a second.
    if (PassedSince(s_LastPlaySoundTime, SoundInterval))
        PlayBattleSound("sound_broken", transform()->position(), 0.5f);
}

}  // namespace game
