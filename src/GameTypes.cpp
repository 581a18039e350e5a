// Registers the game's component types with the engine (filled in by the game subsystems).
#include "ads/MediationAdController.h"
#include "anim/AnimTypes.h"
#include "app/AppTypes.h"
#include "app/audio/AudioTypes.h"
#include "app/root/RootTypes.h"
#include "battle/records/BattleDataConfig.h"
#include "ui/UiTypes.h"

namespace game {
void RegisterGameTypes() {
    RegisterAppTypes();
    RegisterAudioTypes();
    RegisterRootTypes();
    RegisterAnimTypes();
    RegisterBattleRecordsTypes();
    RegisterAdsTypes();
    RegisterUiTypes();
}
}  // namespace game
