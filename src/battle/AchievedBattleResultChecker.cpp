/*
 * Reads the controller's current state on each call and stores nothing.
 */
#include "battle/AchievedBattleResultChecker.h"

#include "battle/MBattleController.h"
#include "roles/Player.h"

namespace game {

bool AchievedBattleResultChecker::battleFinished() const {
    MBattleController* c = mBattleController();
    return c && (c->win || c->fail);
}

BattleResult AchievedBattleResultChecker::GetBattleResult() const {
    BattleResult r;
    r.star = 3;
    // Without a controller the result keeps its defaults apart from the stars; without a player
    // only the score does.
    if (MBattleController* c = mBattleController()) {
        r.level = c->level();
        r.mapId = c->mapId();
        r.win = c->win;
        if (Player* player = c->me()) r.score = player->score;
    }
    return r;
}

}  // namespace game
