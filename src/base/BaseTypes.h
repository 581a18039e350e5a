#pragma once

namespace game {

// Registers the low game services' component types with the engine.
void RegisterBaseTypes();

}  // namespace game
