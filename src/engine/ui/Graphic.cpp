/*
 * Works out the colour a graphic is drawn with and whether a screen point hits it. Both answers
 * depend on the canvas groups in effect on the object, and a hit must also lie inside the enabled
 * rect masks on the object and its ancestors. A draw pass can supply the group alpha through one
 * value shared by all graphics.
 */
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

namespace {
float g_GroupAlphaForDraw = -1;  // negative: ask the canvas groups
}  // namespace

// Stays in force for all graphics until set again, so a negative value has to follow once the
// draws are built.
void Graphic::SetGroupAlphaForDrawInternal(float alpha) {
    g_GroupAlphaForDraw = alpha;
}

void Graphic::Awake() {
    m_RectTransform = RectTransform::Of(gameObject());
}

Color Graphic::drawColor() const {
    Color c = color * tint;
    // An alpha of 0.8 after the tint, under a group alpha of 0.5, draws at 0.4.
    c.a *= g_GroupAlphaForDraw >= 0 ? g_GroupAlphaForDraw : CanvasGroup::EffectOn(gameObject()).alpha;
    return c;
}

RectTransform* Graphic::rectTransform() const {
    // An empty cache, as before Awake, is filled by a fresh look-up.
    if (RectTransform* rt = m_RectTransform.get()) return rt;
    m_RectTransform = RectTransform::Of(gameObject());
    return m_RectTransform.get();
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
    // The walk starts at the graphic's own object, so a mask sitting beside the graphic clips it
    // too.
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
