#pragma once

namespace game {

// Registers the battle flow's component types with the engine.
void RegisterBattleTypes();

}  // namespace game
