/*
 * Runs the machine one step per Update: the first step only enters a state, later ones update the
 * current state and then look for one transition out of it. Each move to another state passes
 * through SetCurState, which keeps the order of exit, switch, enter and notify.
 */
#include "roles/FSMController.h"

#include <algorithm>

#include "base/GameDebug.h"
#include "roles/FSMState.h"
#include "roles/FSMTransition.h"

namespace game {

// Defined here, where FSMState and FSMTransition are complete, as unique_ptr needs to destroy
// them.
FSMController::~FSMController() = default;

void FSMController::InputSign(int sign, std::string_view logName) {
    (void)logName;
    m_Sign = sign;
}

void FSMController::Update(float deltaTime) {
    _Update(deltaTime);
    _LateUpdate(deltaTime);
}

void FSMController::_Update(float deltaTime) {
    if (!m_CurState) {
        if (m_AllStates.empty()) return;
        SetCurState(m_DefaultState ? m_DefaultState : m_AllStates.front());
        return;
    }
    m_CurState->Update(deltaTime);
    // A sign beats a polled condition; one that no transition takes stays in m_Sign for later
    // frames.
    if (const FSMTransition* bySign = m_CurState->CheckSign(m_Sign)) {
        Follow(bySign);
        // Consumed even when it leads back into the current state.
        m_Sign = SignNone;
        return;
    }
    Follow(m_CurState->CheckTransition());
}

void FSMController::Follow(const FSMTransition* transition) {
    if (!transition) return;
    FSMState* to = transition->toState();
    if (to != m_CurState) SetCurState(to);
}

void FSMController::SetCurState(FSMState* targetState) {
    if (!targetState) {
        GameDebug::LogError("DoTransition targetState == null ");
        return;
    }
    if (std::find(m_AllStates.begin(), m_AllStates.end(), targetState) == m_AllStates.end()) {
        GameDebug::LogError(fmt::format("cannot find state:{}", targetState->stateId()));
        return;
    }
    FSMState* previous = m_CurState;
    if (previous) previous->OnExit(targetState);
    // curState() still gives the old state inside OnExit and already the new one inside OnEnter.
    m_CurState = targetState;
    targetState->OnEnter(previous);
    OnStateChange(previous, targetState);
}

void FSMController::Delete() {
    m_AllStates.clear();
    m_CurState = nullptr;
    m_DefaultState = nullptr;
}

}  // namespace game
