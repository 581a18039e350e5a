#pragma once
// UI templates are stored with their root inactive, so that a template held in memory never
// draws or takes touches; its clones are switched on here, which also runs their Awake.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A live, active clone of the UI template at `path` under `parent`, or null (after an error
// line) when there is none.
engine::GameObject* InstantiateUI(const char* path, engine::Transform* parent);
engine::GameObject* InstantiateUI(const engine::GameObject* pref, engine::Transform* parent);

}  // namespace game
