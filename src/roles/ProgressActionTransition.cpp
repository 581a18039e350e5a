/*
 * Passes once the source is a ProgressAction that has finished; a null or other source never
 * passes.
 */
#include "roles/ProgressActionTransition.h"

#include "roles/ProgressAction.h"

namespace game {

ProgressActionTransition::ProgressActionTransition(ProgressAction* from, FSMState* to)
    : ActionTransition(from, to) {}

bool ProgressActionTransition::Meet() {
    auto* from = dynamic_cast<ProgressAction*>(m_FromState);
    return from && from->finished();
}

}  // namespace game
