/*
 * Gives action states their clock and character by casting the controller to PlayerActionFSM; a
 * missing link on the way yields null or time 0 instead of a crash.
 */
#include "roles/ActionState.h"

#include "battle/BattleController.h"
#include "roles/PlayerActionFSM.h"

namespace game {

void ActionState::OnEnter(FSMState* preState) {
    FSMState::OnEnter(preState);
    m_BeginTime = BattleTime();
}

PlayerActionFSM* ActionState::actionFSM() const {
    return dynamic_cast<PlayerActionFSM*>(m_Controller);
}

RoleEntity* ActionState::role() const {
    PlayerActionFSM* fsm = actionFSM();
    return fsm ? fsm->role() : nullptr;
}

float ActionState::BattleTime() const {
    PlayerActionFSM* fsm = actionFSM();
    BattleController* battle = fsm ? fsm->battleContoller() : nullptr;
    return battle ? battle->time() : 0.0f;
}

float ActionState::curTime() const {
    return BattleTime() - m_BeginTime;
}

int ActionState::GetRealFrameCount(int frameCount, int dataCoreFPS) {
    // The ratio is taken in float: 5 frames at 45 fps give 1.5 * 5 = 7.5, cut to 7, where integer
    // division would give 5.
    return static_cast<int>(static_cast<float>(dataCoreFPS) / 30.0f * static_cast<float>(frameCount));
}

}  // namespace game
