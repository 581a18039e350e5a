// Component types of the app shell, for scene files and AddComponentByName.
#include "app/AppTypes.h"

#include "app/DelayDestroy.h"
#include "app/DoActionDelay.h"
#include "app/GameLoader.h"
#include "app/LoadingSceneController.h"
#include "app/LocalizationText.h"
#include "app/Pool.h"
#include "app/Set60Fps.h"
#include "app/SplashScene.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterAppTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<DoActionDelay>();
    r.Register<DelayDestroy>();
    r.Register<Set60Fps>();
    r.Register<Pool>();
    r.Register<LoadingSceneController>();
    r.Register<SplashScene>();
    r.Register<GameLoader>();
    r.Register<LocalizationText>();
    r.Register<TextFont>();
}

}  // namespace game
