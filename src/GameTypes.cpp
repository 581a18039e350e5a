// Registers the game's component types with the engine (filled in by the game subsystems).
#include "app/AppTypes.h"
#include "battle/records/BattleDataConfig.h"

namespace game {
void RegisterGameTypes() {
    RegisterAppTypes();
    RegisterBattleRecordsTypes();
}
}  // namespace game
