#pragma once
// Drives the battle sandbox scene without a player or a HUD: starts the battle after
// startAfter seconds, kills the current round's next living block every killInterval seconds
// (0: never, so a test can kill them itself), and raises win once the last round is cleared.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class MBattleController;

class BattleSandbox : public engine::Behaviour {
    LS_COMPONENT(BattleSandbox, engine::Behaviour)

    // Scaled seconds after the first frame at which the battle starts (below 0: never).
    float startAfter = 0.5f;
    // Scaled seconds between two kills while playing; 0 or less: no kills.
    float killInterval = 0.5f;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    MBattleController* battle();
    // The current round's first living block, killed; false when there is none.
    bool KillNext();

    engine::Ref<MBattleController> m_Battle;
    float m_StartTime = 0;
    float m_LastKill = 0;
};

}  // namespace game
