/*
 * Collects the cubes that enter the passage trigger and kills the wall once none of them is left
 * alive. Start connects the trigger, OnBrickDie drops a cube from the list and schedules
 * CheckDestroy, and CheckDestroy ends in Die. Contact with the blade itself only leads to a sound.
 */
#include "props/Wall.h"

#include <algorithm>

#include "battle/BlockRound.h"
#include "blade/BladeContact.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/serialize/FieldVisitor.h"
#include "props/CubeCtrl.h"
#include "props/PropEffects.h"
#include "roles/ColliderTrigger.h"

namespace game {

namespace {
constexpr float CheckDelay = 0.2f;
constexpr float HitSoundInterval = 1.0f;
}  // namespace

void Wall::VisitFields(engine::FieldVisitor& v) {
    PropBlock::VisitFields(v);
    v.Field("passTrigger", passTrigger);
    v.Field("dieMat", dieMat);
}

void Wall::Start() {
    if (ColliderTrigger* pass = passTrigger.get()) {
        pass->onTriggerEnter = [self = engine::Ref<Wall>(this)](ColliderTrigger* t, engine::Collider* other) {
            if (Wall* wall = self.get()) wall->DoOnPassTriggerEnter(t, other);
        };
    }
    if (BlockRound* r = blockRound()) r->useAccurateLineMesh = true;
}

void Wall::DoOnPassTriggerEnter(ColliderTrigger*, engine::Collider* other) {
    if (!other) return;
    if (CubeCtrl* cube = other->gameObject()->GetComponent<CubeCtrl>()) m_RequiredCubes.emplace_back(cube);
}

std::vector<CubeCtrl*> Wall::requiredCubes() const {
    std::vector<CubeCtrl*> out;
    for (const auto& c : m_RequiredCubes)
        if (CubeCtrl* cube = c.get()) out.push_back(cube);
    return out;
}

void Wall::OnBrickDie(CubeCtrl* cube) {
    // Removes every entry of the cube, since one that entered the passage twice is listed twice.
    std::erase_if(m_RequiredCubes, [cube](const engine::Ref<CubeCtrl>& c) { return c.get() == cube; });
    // The call goes by name, so the string must match the one registered in RegisterPropsTypes.
    Invoke("CheckDestroy", CheckDelay);
    if (engine::Material* mat = dieMat.get(); mat && cube)
        if (auto* r = cube->GetComponentInChildren<engine::Renderer>()) r->SetSharedMaterial(mat);
}

void Wall::CheckDestroy() {
    if (isDead()) return;
    // A destroyed cube reads as null and counts as gone. With an empty list the loop finds nothing
    // to wait for, so the wall dies at its first check.
    for (const auto& c : m_RequiredCubes)
        if (c.get() && !c->dead) return;
    Die();
}

void Wall::OnTriggerEnter(engine::Collider* other) {
    if (!PlayerOfBlade(other)) return;
    if (PassedSince(m_LastPlaySoundTime, HitSoundInterval))
        PlayBattleSound("sound_hit_wall", transform()->position(), 1.0f);
}

}  // namespace game
