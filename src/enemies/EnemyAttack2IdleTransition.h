#pragma once
// Back to rest after one swing: when the attack's time is up, or at once on the idle sign.
#include "roles/ActionStateType.h"
#include "roles/ProgressActionTransition.h"

namespace game {

class EnemyAttack2IdleTransition : public ProgressActionTransition {
public:
    EnemyAttack2IdleTransition(ProgressAction* from, FSMState* to) : ProgressActionTransition(from, to) {}
    bool MeetSign(int sign) override { return sign == ActionStateType::idle; }
};

}  // namespace game
