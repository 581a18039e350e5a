// Registers the game's component types with the engine (filled in by the game subsystems).
#include "app/AppTypes.h"

namespace game {
void RegisterGameTypes() { RegisterAppTypes(); }
}  // namespace game
