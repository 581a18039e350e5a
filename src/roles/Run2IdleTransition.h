#pragma once
// The player stops walking once it has arrived.
#include "roles/ActionTransition.h"

namespace game {

class Run2IdleTransition : public ActionTransition {
public:
    explicit Run2IdleTransition(FSMState* to) : ActionTransition(to) {}
    bool Meet() override;
};

}  // namespace game
