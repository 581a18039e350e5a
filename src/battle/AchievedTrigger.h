#pragma once
// A marker placed in level scenes; no behaviour.
#include "engine/core/Behaviour.h"

namespace game {

class AchievedTrigger : public engine::Behaviour {
    LS_COMPONENT(AchievedTrigger, engine::Behaviour)
};

}  // namespace game
