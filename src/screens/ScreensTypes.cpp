// Component types of the screens, for scene files and AddComponentByName.
#include "screens/ScreensTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "screens/GameSettingViewController.h"
#include "screens/MMapListViewController.h"
#include "screens/MResultSceneUI.h"
#include "screens/MapListItem.h"
#include "screens/MapListPanel.h"
#include "screens/ResultUIViewController.h"
#include "screens/ScreensShowcase.h"
#include "screens/SettingPanel.h"
#include "screens/SettingPanelToggle.h"
#include "screens/Star.h"

namespace game {

void RegisterScreensTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ResultUIViewController>();
    r.Register<ResultSceneUI>();
    r.Register<MResultSceneUI>();
    r.Register<Star>();
    r.Register<MapListDisplayController>();
    r.Register<MMapListViewController>();
    r.Register<MapListPanel>();
    r.Register<MapListItem>();
    r.Register<GameSettingViewController>();
    r.Register<SettingPanel>();
    r.Register<SettingPanelToggle>();
    r.Register<ScreensShowcase>();
}

}  // namespace game
