#pragma once
// A transition between action states, with typed access to its ends and the character.
#include "roles/FSMTransition.h"

namespace game {

class ActionState;
class RoleEntity;

class ActionTransition : public FSMTransition {
public:
    explicit ActionTransition(FSMState* toState) : FSMTransition(toState) {}
    ActionTransition(FSMState* fromState, FSMState* toState) : FSMTransition(fromState, toState) {}

    // The source as an action state, or null.
    ActionState* fromAction() const;
    // The target as an action state, or null.
    ActionState* toAction() const;
    // The character of the target state's machine, or null.
    RoleEntity* role() const;
};

}  // namespace game
