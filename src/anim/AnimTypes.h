#pragma once

namespace game {

// Registers the tween and motion component types with the engine.
void RegisterAnimTypes();

}  // namespace game
