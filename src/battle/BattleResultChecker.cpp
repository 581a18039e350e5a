/*
 * Provides what concrete result checkers share: half-up rounding for non-negative values and the
 * controller reference.
 */
#include "battle/BattleResultChecker.h"

#include "battle/MBattleController.h"

namespace game {

int BattleResultChecker::Round(float f) {
    return static_cast<int>(f + 0.5f);
}

void BattleResultChecker::Init(MBattleController* mBattleController) {
    m_MBattleController = mBattleController;
}

}  // namespace game
