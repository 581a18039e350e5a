/*
 * Walks the graphics under a root, inactive ones included, to switch their touch handling or put
 * back recorded alphas; a null root is ignored.
 */
#include "ui/RaycastTargets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void SetRaycastTargets(engine::GameObject* root, bool on) {
    if (!root) return;
    for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true))
        if (dynamic_cast<engine::Image*>(g) || dynamic_cast<engine::Text*>(g)) g->raycastTarget = on;
}

void SetAlphas(engine::GameObject* root, const std::vector<float>& img, const std::vector<float>& txt,
               const std::vector<float>& raw) {
    if (!root) return;
    // A separate counter for each kind, because each list numbers its own kind only: for children
    // Image, Text, Image the picks are img[0], txt[0], img[1].
    size_t i = 0, t = 0, r = 0;
    for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true)) {
        const std::vector<float>* list = &raw;
        size_t* index = &r;
        if (dynamic_cast<engine::Image*>(g)) {
            list = &img;
            index = &i;
        } else if (dynamic_cast<engine::Text*>(g)) {
            list = &txt;
            index = &t;
        }
        // A graphic past the end of its list keeps the alpha it has.
        if (*index < list->size()) g->color.a = (*list)[*index];
        ++*index;
    }
}

}  // namespace game
