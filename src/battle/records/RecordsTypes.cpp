// Component types of the battle records, for scene files and AddComponentByName.
#include "battle/records/RecordsTypes.h"

#include "battle/records/BattleDataConfig.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterRecordsTypes() {
    engine::ComponentRegistry::Get().Register<BattleDataConfig>().Register<MBattleDataConfig>();
}

}  // namespace game
