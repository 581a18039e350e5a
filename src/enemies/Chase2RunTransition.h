#pragma once
// A chasing enemy whose target went away: it swings where it is.
#include "roles/ActionTransition.h"

namespace game {

class Chase2RunTransition : public ActionTransition {
public:
    explicit Chase2RunTransition(FSMState* to) : ActionTransition(to) {}
    bool Meet() override;
};

}  // namespace game
