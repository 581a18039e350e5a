/*
 * Sets the two halves of a cut loose and carries a target's settings over to another target.
 * HandlePieces frees the rigid bodies of both pieces, schedules the pieces' destruction and gives
 * them a trigger box, and marks their Sliceables dead only after both are done. It needs both
 * pieces in the result to be present.
 */
#include "packages/slicing/Sliceable.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"

namespace slicing {

void Sliceable::HandlePieces(SliceResult& result) {
    for (engine::GameObject* piece : {result.negative.get(), result.positive.get()}) {
        // Bodies are gathered before the loop because SetParent changes the hierarchy they are
        // found in.
        std::vector<engine::Rigidbody*> bodies;
        piece->GetComponentsInChildren(bodies);
        for (engine::Rigidbody* body : bodies) {
            body->SetIsKinematic(false);
            body->transform()->SetParent(nullptr, true);
        }
        if (slicedAddStay && !stayComponentType.empty()) piece->AddComponentByName(stayComponentType);
        DestroyPieceAfter(piece, delayDestroyTime);
        piece->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    }
    for (engine::GameObject* piece : {result.negative.get(), result.positive.get()})
        if (auto* s = piece->GetComponent<Sliceable>()) s->SetDead(true);
}

void Sliceable::CopySettingsTo(SliceTarget& piece) const {
    SliceTarget::CopySettingsTo(piece);
    // A target of another type takes only the base settings. stayComponentType is static, so it
    // needs no copying.
    if (auto* s = dynamic_cast<Sliceable*>(&piece)) {
        s->triggerKnifeLightEnd = triggerKnifeLightEnd;
        s->slicedAddStay = slicedAddStay;
        s->delayDestroyTime = delayDestroyTime;
    }
}

void Sliceable::VisitFields(engine::FieldVisitor& v) {
    SliceTarget::VisitFields(v);
    v.Field("triggerKnifeLightEnd", triggerKnifeLightEnd);
    v.Field("slicedAddStay", slicedAddStay);
    v.Field("delayDestroyTime", delayDestroyTime);
}

}  // namespace slicing
