#pragma once

namespace game {

// Registers the game root's component types with the engine.
void RegisterRootTypes();

}  // namespace game
