/*
 * Keeps a state's outgoing transitions and searches them front to back, so the first one that
 * accepts wins and the order of AddTransition calls sets the priority.
 */
#include "roles/FSMState.h"

#include "base/GameDebug.h"
#include "roles/FSMController.h"
#include "roles/FSMTransition.h"

namespace game {

FSMState::FSMState(FSMController* controller) : m_Controller(controller) {
    // Only the pointer can be stored here, since the derived class, with its stateId, is not built
    // yet.
    if (controller) controller->AddState(this);
}

void FSMState::AddTransition(FSMTransition* transition) {
    if (!transition || !transition->toState()) {
        GameDebug::LogError("toState == null");
        return;
    }
    m_Transitions.push_back(transition);
    transition->SetFromState(this);
}

FSMTransition* FSMState::CheckTransition() const {
    for (FSMTransition* t : m_Transitions)
        if (t->Meet()) return t;
    return nullptr;
}

FSMTransition* FSMState::CheckSign(int sign) const {
    for (FSMTransition* t : m_Transitions)
        if (t->MeetSign(sign)) return t;
    return nullptr;
}

}  // namespace game
