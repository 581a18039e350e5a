#pragma once
// On a splash scene in front of "Game": 5 seconds after its first frame, when there is no game
// root yet, it changes to "Game" through the loading screen.
#include "engine/core/Behaviour.h"

namespace game {

class SplashScene : public engine::Behaviour {
    LS_COMPONENT(SplashScene, engine::Behaviour)

    static constexpr float Delay = 5;
    static constexpr const char* GameSceneName = "Game";

    void Start() override;

private:
    engine::Coroutine LoadGameLater();
};

}  // namespace game
