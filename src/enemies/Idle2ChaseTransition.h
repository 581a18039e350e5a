#pragma once
// An enemy leaves its rest once it has something to chase.
#include "roles/ActionTransition.h"

namespace game {

class Idle2ChaseTransition : public ActionTransition {
public:
    explicit Idle2ChaseTransition(FSMState* to) : ActionTransition(to) {}
    bool Meet() override;
};

}  // namespace game
