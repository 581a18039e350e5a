#include "battle/AchievedBattleResultChecker.h"

#include "battle/MBattleController.h"

namespace game {

bool AchievedBattleResultChecker::battleFinished() const {
    MBattleController* c = mBattleController();
    return c && (c->win || c->fail);
}

BattleResult AchievedBattleResultChecker::GetBattleResult() const {
    BattleResult r;
    r.star = 3;
    if (MBattleController* c = mBattleController()) {
        r.level = c->level();
        r.mapId = c->mapId();
        r.win = c->win;
    }
    return r;
}

}  // namespace game
