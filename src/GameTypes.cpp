// Registers the game's component types with the engine (filled in by the game subsystems).
#include "anim/AnimTypes.h"
#include "app/AppTypes.h"

namespace game {
void RegisterGameTypes() {
    RegisterAppTypes();
    RegisterAnimTypes();
}
}  // namespace game
