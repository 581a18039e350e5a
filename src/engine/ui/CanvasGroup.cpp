#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

void CanvasGroup::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
    Effect e;
    // Asked for every graphic a pointer or a draw looks at: no list is made on the way up.
    for (const GameObject* g = go; g; g = g->parentObject()) {
        bool stop = false;
        for (const auto& c : g->components()) {
            auto* cg = ComponentCast<CanvasGroup>(c.get());
            if (!cg || !cg->isActiveAndEnabled()) continue;
            e.alpha *= cg->alpha;
            e.interactable = e.interactable && cg->interactable;
            e.blocksRaycasts = e.blocksRaycasts && cg->blocksRaycasts;
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace engine
