#pragma once
// Sets the target frame rate to 60 before its first frame.
#include "engine/core/Behaviour.h"

namespace game {

class Set60Fps : public engine::Behaviour {
    LS_COMPONENT(Set60Fps, engine::Behaviour)

    void Start() override;
};

}  // namespace game
