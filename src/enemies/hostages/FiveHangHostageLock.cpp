/*
 * Releases one held body part: the joint on the bone is destroyed, then the rope end becomes a
 * solid, moving body and is pushed off.
 */
#include "enemies/hostages/FiveHangHostageLock.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void FiveHangHostageLock::DestroyJoint() {
    if (engine::Transform* bone = ctrlTargetBone.get())
        if (auto* joint = bone->gameObject()->GetComponent<engine::FixedJoint>())
            engine::Object::Destroy(joint);
}

void FiveHangHostageLock::Break() {
    // HangFiveCtrl may call this again for a lock already cut; the flag prevents a second push.
    if (m_Breaked) return;
    m_Breaked = true;
    DestroyJoint();
    engine::Rigidbody* end = endCtrl.get();
    if (!end) return;
    // A kinematic body ignores forces, so this must precede the impulse. A moveDir of (0, 1, 0)
    // gives an impulse of (0, 3, 0).
    end->SetIsKinematic(false);
    if (auto* col = end->GetComponent<engine::Collider>()) col->SetIsTrigger(false);
    end->AddForce(moveDir * ReleaseImpulse, engine::ForceMode::Impulse);
}

void FiveHangHostageLock::VisitFields(engine::FieldVisitor& v) {
    HostageLock::VisitFields(v);
    v.Field("endCtrl", endCtrl);
    v.Field("ctrlTargetBone", ctrlTargetBone);
    v.Field("moveDir", moveDir);
    v.Field("part", part);
}

}  // namespace game
