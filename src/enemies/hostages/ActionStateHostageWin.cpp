/*
 * Turns a hostage from its hanging or limp display back into a standing body, then triggers the
 * "Win" animation after a short delay through the delayed-action service.
 */
#include "enemies/hostages/ActionStateHostageWin.h"

#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "roles/RagdollCtrl.h"
#include "roles/RoleEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

namespace {
constexpr float WinPoseDelay = 0.2f;
}

void ActionStateHostageWin::OnEnter(FSMState* preState) {
    ActionState::OnEnter(preState);
    RoleEntity* r = role();
    if (!r) return;
    if (RagdollCtrl* ragdoll = r->ragdollCtrl()) ragdoll->ShowNormal();
    // The root body may have been held kinematic with a trigger capsule; both are undone together,
    // since a falling body with a trigger capsule would drop through the floor.
    if (engine::Rigidbody* body = r->Rigidbody()) body->SetIsKinematic(false);
    if (engine::CapsuleCollider* capsule = r->capsuleCollider()) capsule->SetIsTrigger(false);
    r->StopMove();
    // The delayed-action service outlives scenes: the role may be gone when it fires.
    engine::Ref<RoleEntity> self = r;
    DoActionDelay::DelayAction(WinPoseDelay, [self] {
        if (!self) return;
        if (ZRoleAnim* anim = self->roleAnim()) anim->SetAnimatorTrigger("Win");
    });
    GameDebug::Log("Hostage " + r->gameObject()->name() + " be rescued");
}

}  // namespace game
