/*
 * Keeps a list of limb bodies and switches them together with the animator, so that either the
 * animator or physics moves the limbs, not both. Awake builds the list before Start applies the
 * default; ShowNormal and ShowRagdoll then act on the list as last built.
 */
#include "roles/RagdollCtrl.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

engine::Vector3 RagdollCtrl::position() const {
    return transform()->position();
}

void RagdollCtrl::Awake() {
    if (!animator) animator = GetComponentInChildren<engine::Animator>();
    ListRigids();
}

void RagdollCtrl::SetRigidsParent(engine::Transform* parent) {
    rigidsParent = parent;
    // This only lists the new limbs. Their physics settings stay as they are until the next
    // ShowNormal or ShowRagdoll.
    ListRigids();
}

void RagdollCtrl::ListRigids() {
    m_Rigids.clear();
    // The list is already cleared here, so without a parent the two switches affect just the
    // animator.
    if (!rigidsParent) return;
    const int voxels = engine::LayerMask::NameToLayer("Voxels");
    for (engine::Rigidbody* rb : rigidsParent->gameObject()->GetComponentsInChildren<engine::Rigidbody>())
        if (rb->gameObject()->layer() != voxels) m_Rigids.push_back(rb);
}

void RagdollCtrl::Start() {
    if (defaultShowNormal) ShowNormal();
}

void RagdollCtrl::ShowNormal() {
    m_ShowRagdoll = false;
    if (animator) animator->SetEnabled(true);
    SetLimbs(false);
}

void RagdollCtrl::ShowRagdoll() {
    m_ShowRagdoll = true;
    if (animator) animator->SetEnabled(false);
    SetLimbs(true);
}

void RagdollCtrl::SetLimbs(bool physical) {
    for (auto& rb : m_Rigids) {
        if (!rb) continue;
        rb->SetIsKinematic(!physical);
        if (auto* col = rb->GetComponent<engine::Collider>()) col->SetIsTrigger(!physical);
    }
}

void RagdollCtrl::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("defaultShowNormal", defaultShowNormal);
    v.Field("animator", animator);
    v.Field("rigidsParent", rigidsParent);
}

}  // namespace game
