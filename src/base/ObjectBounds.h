#pragma once
// The world box of what an object and its children draw, for tools that reason about where
// things are (the level check, the autoplay bot).
#include <optional>
#include <string_view>

#include "engine/math/Bounds.h"

namespace engine {
class Collider;
class Component;
class GameObject;
}  // namespace engine

namespace game {

// The union of the world bounds of the renderers at and below `go` (active ones only unless
// includeInactive); none when nothing there draws.
std::optional<engine::Bounds> RenderedBounds(const engine::GameObject* go, bool includeInactive = false);

// The world box of a box, sphere or capsule collider as its transform places it; none for
// other shapes.
std::optional<engine::Bounds> ColliderBounds(const engine::Collider& collider);

// Whether the component's type, or one of its bases, is registered under `typeName` (kinds
// the caller need not link against, such as "EnemyEntity").
bool IsComponentKind(const engine::Component& c, std::string_view typeName);

}  // namespace game
