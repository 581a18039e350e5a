#pragma once

namespace game {

// Registers the app shell's component types with the engine.
void RegisterAppTypes();

}  // namespace game
