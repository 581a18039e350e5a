#pragma once
// Turns the battle controller's win and fail flags into "finished" and builds the result.
#include "battle/BattleResult.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class MBattleController;

class BattleResultChecker : public engine::Behaviour {
    LS_COMPONENT(BattleResultChecker, engine::Behaviour)

    // The integer part of f + 0.5, truncated toward zero: 2.5 → 3, 2.49 → 2, −0.7 → 0.
    static int Round(float f);

    // Called once by the battle controller at the end of its initialisation.
    virtual void Init(MBattleController* mBattleController);
    // Polled by the controller every tenth frame while the battle runs.
    virtual bool battleFinished() const = 0;
    // Called once when the battle ends.
    virtual BattleResult GetBattleResult() const = 0;

    // The controller given to Init, or null.
    MBattleController* mBattleController() const { return m_MBattleController.get(); }

protected:
    engine::Ref<MBattleController> m_MBattleController;
};

}  // namespace game
