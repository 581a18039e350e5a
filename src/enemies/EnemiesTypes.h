#pragma once

namespace game {

// Registers the enemy component types (for scene files and AddComponentByName).
void RegisterEnemiesTypes();

}  // namespace game
