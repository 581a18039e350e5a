#pragma once

namespace game {

// Registers the character component types (role parts, triggers) with the engine.
void RegisterRolesTypes();

}  // namespace game
