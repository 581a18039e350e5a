#pragma once

namespace game {

// Registers the blade and line renderer component types with the engine.
void RegisterBladeTypes();

}  // namespace game
