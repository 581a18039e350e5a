// Component types of the app shell, for scene files and AddComponentByName.
#include "app/AppTypes.h"

#include "app/GameLoader.h"
#include "app/LoadingSceneController.h"
#include "app/SplashScene.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterAppTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<LoadingSceneController>();
    r.Register<SplashScene>();
    r.Register<GameLoader>();
}

}  // namespace game
