#pragma once
// From any state into the attack state on the attack sign.
#include "roles/ActionStateType.h"
#include "roles/ActionTransition.h"

namespace game {

class Any2AttackTransition : public ActionTransition {
public:
    explicit Any2AttackTransition(FSMState* to) : ActionTransition(to) {}

    // The sign is attack (3).
    bool MeetSign(int sign) override { return sign == ActionStateType::attack; }
};

}  // namespace game
