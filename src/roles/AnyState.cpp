/*
 * Logs the actual class of the next state, or null without one.
 */
#include "roles/AnyState.h"

#include <typeinfo>

#include "base/GameDebug.h"

namespace game {

void AnyState::OnExit(FSMState* nextState) {
    GameDebug::Log(nextState ? typeid(*nextState).name() : "null");
}

}  // namespace game
