/*
 * Times an action by curTime(), with one execute moment per entry and a progress capped at 1.
 */
#include "roles/ProgressAction.h"

#include <algorithm>

namespace game {

void ProgressAction::OnEnter(FSMState* preState) {
    ActionState::OnEnter(preState);
    m_HasExecuted = false;
}

void ProgressAction::Update(float deltaTime) {
    if (!m_HasExecuted && curTime() >= m_ExecuteTime) {
        m_HasExecuted = true;
        OnExecute();
    }
    _Update(deltaTime);
}

float ProgressAction::progress() const {
    // Also keeps a zero length out of the division below.
    if (m_TotalTime <= 0) return 1;
    return std::min(curTime() / m_TotalTime, 1.0f);
}

}  // namespace game
