// Registers the game's component types with the engine (filled in by the game subsystems).
#include "ads/MediationAdController.h"
#include "anim/AnimTypes.h"
#include "app/AppTypes.h"
#include "battle/records/BattleDataConfig.h"
#include "ui/UiTypes.h"

namespace game {
void RegisterGameTypes() {
    RegisterAppTypes();
    RegisterAnimTypes();
    RegisterBattleRecordsTypes();
    RegisterAdsTypes();
    RegisterUiTypes();
}
}  // namespace game
