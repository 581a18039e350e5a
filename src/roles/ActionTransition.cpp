/*
 * Narrows a transition's generic ends with dynamic casts.
 */
#include "roles/ActionTransition.h"

#include "roles/ActionState.h"

namespace game {

ActionState* ActionTransition::fromAction() const {
    return dynamic_cast<ActionState*>(m_FromState);
}

ActionState* ActionTransition::toAction() const {
    return dynamic_cast<ActionState*>(toState());
}

// Asks the target state, because a transition can be built without a source.
RoleEntity* ActionTransition::role() const {
    ActionState* to = toAction();
    return to ? to->role() : nullptr;
}

}  // namespace game
