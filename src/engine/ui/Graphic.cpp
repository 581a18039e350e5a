#include "engine/ui/Graphic.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Graphic::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

Color Graphic::drawColor() const {
    Color c = color * tint;
    c.a *= CanvasGroup::EffectOn(gameObject()).alpha;
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return CanvasOf(gameObject());
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return false;
    if (!RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera))
        return false;
    if (!CanvasGroup::EffectOn(gameObject()).blocksRaycasts) return false;
    std::vector<RectMask2D*> masks;
    for (const GameObject* g = gameObject(); g; g = g->parentObject()) {
        masks.clear();
        g->GetComponents(masks);
        for (RectMask2D* m : masks)
            if (m->isActiveAndEnabled() && !m->Contains(screenPoint, eventCamera)) return false;
    }
    return true;
}

bool RectMask2D::Contains(Vector2 screenPoint, const Camera* eventCamera) const {
    return RectTransformUtility::RectangleContainsScreenPoint(RectTransform::Of(gameObject()), screenPoint,
                                                              eventCamera);
}

}  // namespace engine
