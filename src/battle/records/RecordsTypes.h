#pragma once

namespace game {

// Registers the battle records' component types with the engine.
void RegisterRecordsTypes();

}  // namespace game
