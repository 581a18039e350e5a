#include "base/ObjectBounds.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace game {

std::optional<engine::Bounds> RenderedBounds(const engine::GameObject* go, bool includeInactive) {
    if (!go) return std::nullopt;
    std::vector<engine::Renderer*> renderers;
    go->GetComponentsInChildren(renderers, includeInactive);
    std::optional<engine::Bounds> out;
    for (const engine::Renderer* r : renderers) {
        if (!includeInactive && !r->enabled()) continue;
        engine::Bounds b;
        if (!r->ComputeWorldBounds(b)) continue;
        if (out)
            out->Encapsulate(b);
        else
            out = b;
    }
    return out;
}

bool IsComponentKind(const engine::Component& c, std::string_view typeName) {
    for (const engine::ComponentType* t = &c.componentType(); t; t = t->base)
        if (typeName == t->name) return true;
    return false;
}

}  // namespace game
