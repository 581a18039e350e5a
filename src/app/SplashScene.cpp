#include "app/SplashScene.h"

#include "app/LoadingSceneController.h"
#include "app/root/Game.h"

namespace game {

void SplashScene::Start() {
    StartCoroutine(LoadGameLater());
}

engine::Coroutine SplashScene::LoadGameLater() {
    // Real seconds: nothing that slows the game clock may hold the start back.
    co_await engine::WaitForSecondsRealtime{Delay};
    if (!Game::Instance()) LoadingSceneController::LoadScene(GameSceneName);
}

}  // namespace game
