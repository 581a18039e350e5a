/*
 * Offers the test and the action for killing an enemy by blade, both reaching the character
 * through bladeRole.
 */
#include "roles/BladeKillable.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/slicing/CharacterSlicer.h"
#include "roles/RoleEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

bool BladeKillable::CutBySlicer() {
    RoleEntity* role = bladeRole();
    ZRoleAnim* anim = role ? role->roleAnim() : nullptr;
    return anim && anim->GetComponent<slicing::CharacterSlicer>();
}

// Checks neither killableByBlade nor CutBySlicer, so the caller has to ask first.
void BladeKillable::FallByBlade() {
    RoleEntity* role = bladeRole();
    if (!role) return;
    role->ReceiveDeadlyDamage();
    PlaySliceSound();
    // A running animator would keep writing its pose over the physics, so it stops before the body
    // is released.
    if (engine::Animator* a = role->Animator()) a->SetEnabled(false);
    if (engine::Rigidbody* rb = role->Rigidbody()) rb->SetIsKinematic(false);
    if (engine::CapsuleCollider* cap = role->capsuleCollider()) cap->SetIsTrigger(false);
}

}  // namespace game
