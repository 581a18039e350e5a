#pragma once

namespace game {

// Registers the UI framework's component types with the engine.
void RegisterUiTypes();

}  // namespace game
