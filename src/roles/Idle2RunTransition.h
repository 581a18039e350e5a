#pragma once
// The player starts walking once it has somewhere to go.
#include "roles/ActionTransition.h"

namespace game {

class Idle2RunTransition : public ActionTransition {
public:
    explicit Idle2RunTransition(FSMState* to) : ActionTransition(to) {}
    bool Meet() override;
};

}  // namespace game
