#pragma once
// A fail volume in a level: the player walking into it receives deadly damage.
#include "engine/core/Behaviour.h"

namespace game {

class FailChecker : public engine::Behaviour {
    LS_COMPONENT(FailChecker, engine::Behaviour)

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
