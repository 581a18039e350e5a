/*
 * Each update runs the generic step first and the any-state's transitions after it. A state change
 * notes the state that was left, and that note lasts until the late update of the frame clears it.
 */
#include "roles/PlayerActionFSM.h"

#include "battle/BattleController.h"
#include "roles/ActionState.h"
#include "roles/AnyState.h"
#include "roles/FSMTransition.h"
#include "roles/ProgressAction.h"

namespace game {

PlayerActionFSM::PlayerActionFSM() = default;

PlayerActionFSM::PlayerActionFSM(BattleController* battleController, RoleEntity* role)
    : m_Role(role), m_BattleController(battleController) {
    m_AnyState = Own(std::make_unique<AnyState>(this));
}

PlayerActionFSM::~PlayerActionFSM() = default;

BattleController* PlayerActionFSM::battleContoller() const {
    return m_BattleController.get();
}

void PlayerActionFSM::_Update(float deltaTime) {
    FSMController::_Update(deltaTime);
    if (!m_AnyState) return;
    const FSMTransition* t = m_AnyState->CheckSign(m_Sign);
    // Conditions are tried only when no sign matched, so a matching sign wins over a condition
    // that holds in the same frame.
    if (!t) t = m_AnyState->CheckTransition();
    Follow(t);
}

void PlayerActionFSM::_LateUpdate(float deltaTime) {
    if (auto* action = dynamic_cast<ActionState*>(m_CurState)) action->LateUpdate(deltaTime);
    m_PreAction = nullptr;
}

void PlayerActionFSM::OnStateChange(FSMState* preState, FSMState* curAction) {
    m_PreAction = dynamic_cast<ActionState*>(preState);
    if (dynamic_cast<ProgressAction*>(curAction)) ResetSign();
}

}  // namespace game
