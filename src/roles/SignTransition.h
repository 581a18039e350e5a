#pragma once
// Fires on one sign value.
#include "roles/ActionTransition.h"

namespace game {

class SignTransition : public ActionTransition {
public:
    SignTransition(int sign, FSMState* to) : ActionTransition(to), m_Sign(sign) {}

    // The pending sign equals this transition's sign.
    bool MeetSign(int sign) override { return sign == m_Sign; }
    // The sign it answers.
    int sign() const { return m_Sign; }

private:
    int m_Sign;
};

}  // namespace game
