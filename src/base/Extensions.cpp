/*
 * Moves a UI element to a world point by converting the point to the parent's local space and,
 * under a parent rect, choosing the anchored position that makes the layout arrive there.
 */
#include "base/Extensions.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

void Extensions::SetUIPosition(engine::RectTransform* uiTrans, engine::Vector3 worldPos) {
    if (!uiTrans) return;
    engine::Transform* t = uiTrans->transform();
    engine::Transform* parent = t->parent();
    const engine::Vector3 local = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    if (uiTrans->parentRect()) {
        // The layout places the pivot at reference + anchoredPosition: solve for the latter.
        uiTrans->ApplyLayout();
        const engine::Vector3 laidOut = t->localPosition();
        const engine::Vector2 anchored = uiTrans->anchoredPosition();
        // With laidOut.x 120 and anchored.x 20 the reference is 100, so a target local.x of 150
        // needs an anchored x of 50.
        const engine::Vector2 reference{laidOut.x - anchored.x, laidOut.y - anchored.y};
        uiTrans->SetAnchoredPosition(engine::Vector2{local.x - reference.x, local.y - reference.y});
    }
    t->SetLocalPosition(engine::Vector3{local.x, local.y, 10});
}

}  // namespace game
