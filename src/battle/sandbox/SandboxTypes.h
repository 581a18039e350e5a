#pragma once

namespace game {

// Registers the battle sandbox's component types with the engine.
void RegisterSandboxTypes();

}  // namespace game
