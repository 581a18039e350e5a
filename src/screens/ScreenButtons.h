#pragma once
// The screens' templates hold no event bindings: each panel wires its buttons by object.
#include <functional>

namespace engine {
class GameObject;
}

namespace game {

// Adds `onClick` to the button on `go`; nothing (after an error line naming `what`) when
// there is no such object or button.
void BindClick(engine::GameObject* go, const char* what, std::function<void()> onClick);

// Shows or hides `go` when there is one.
void SetShown(engine::GameObject* go, bool shown);

}  // namespace game
