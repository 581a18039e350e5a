/*
 * Builds an edge between two states and takes its controller from the source, or from the target
 * while no source is known.
 */
#include "roles/FSMTransition.h"

#include "base/GameDebug.h"
#include "roles/FSMState.h"

namespace game {

FSMTransition::FSMTransition(FSMState* fromState, FSMState* toState)
    : m_FromState(fromState), m_ToState(toState) {
    if (fromState) {
        m_Controller = fromState->controller();
    } else if (toState) {
        m_Controller = toState->controller();
    } else {
        GameDebug::LogError("fromState == null && toState == null");
    }
}

}  // namespace game
