#pragma once
// Leaves a timed action when it is finished.
#include "roles/ActionTransition.h"

namespace game {

class ProgressAction;

class ProgressActionTransition : public ActionTransition {
public:
    ProgressActionTransition(ProgressAction* from, FSMState* to);

    // The source progress action is finished.
    bool Meet() override;
};

}  // namespace game
