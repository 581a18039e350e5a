#pragma once
// From any state to the die state once the role's hit points are gone.
#include "roles/ActionTransition.h"

namespace game {

class Any2DieTransition : public ActionTransition {
public:
    explicit Any2DieTransition(FSMState* to) : ActionTransition(to) {}
    bool Meet() override;
};

}  // namespace game
