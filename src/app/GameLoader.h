#pragma once
// In the scene "Game": launches the current level before its first frame.
#include "engine/core/Behaviour.h"

namespace game {

class GameLoader : public engine::Behaviour {
    LS_COMPONENT(GameLoader, engine::Behaviour)

    void Start() override;
};

}  // namespace game
