// Component types of the screens, for scene files and AddComponentByName.
#include "screens/ScreensTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "screens/MResultSceneUI.h"
#include "screens/ResultUIViewController.h"
#include "screens/ScreensShowcase.h"
#include "screens/Star.h"

namespace game {

void RegisterScreensTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ResultUIViewController>();
    r.Register<ResultSceneUI>();
    r.Register<MResultSceneUI>();
    r.Register<Star>();
    r.Register<ScreensShowcase>();
}

}  // namespace game
