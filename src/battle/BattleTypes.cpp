// Battle flow component types, for scene files and AddComponentByName.
#include "battle/BattleTypes.h"

#include "battle/AchievedBattleResultChecker.h"
#include "battle/AchievedTrigger.h"
#include "battle/BattleController.h"
#include "battle/BattleResultChecker.h"
#include "battle/BattleSceneController.h"
#include "battle/BlockRound.h"
#include "battle/FailChecker.h"
#include "battle/MBattleController.h"
#include "battle/MBattleSceneController.h"
#include "battle/WinChecker.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

// A battle component added later needs its own line here before scene files or AddComponentByName
// can use it. BattleResultChecker has pure virtual methods and cannot be instantiated itself;
// AchievedBattleResultChecker is the concrete checker that MBattleController installs.
void RegisterBattleTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<BattleController>();
    r.Register<MBattleController>();
    r.Register<BlockRound>();
    r.Register<BattleResultChecker>();
    r.Register<AchievedBattleResultChecker>();
    r.Register<AchievedTrigger>();
    r.Register<BattleSceneController>();
    r.Register<MBattleSceneController>();
    r.Register<WinChecker>();
    r.Register<FailChecker>();
}

}  // namespace game
