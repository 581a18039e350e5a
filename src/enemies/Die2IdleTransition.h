#pragma once
// A role brought back to life stands again.
#include "roles/ActionTransition.h"

namespace game {

class Die2IdleTransition : public ActionTransition {
public:
    explicit Die2IdleTransition(FSMState* to) : ActionTransition(to) {}
    bool Meet() override;
};

}  // namespace game
