// Component types of the screens, for scene files and AddComponentByName.
#include "screens/ScreensTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "screens/BattleInfoUI.h"
#include "screens/BattleMainUI.h"
#include "screens/BattleTipsCtrl.h"
#include "screens/BattleUIViewController.h"
#include "screens/BattleUIWidgetInfoController.h"
#include "screens/BattleWidgetInfoController.h"
#include "screens/GameSettingViewController.h"
#include "screens/LevelProgress.h"
#include "screens/MBattleMainUI.h"
#include "screens/MBattleUIViewController.h"
#include "screens/MBattleUIWidgetInfoCtrl.h"
#include "screens/MMapListViewController.h"
#include "screens/MResultSceneUI.h"
#include "screens/MapListItem.h"
#include "screens/MapListPanel.h"
#include "screens/NumInfoUi.h"
#include "screens/PlayerInfo.h"
#include "screens/ResultUIViewController.h"
#include "screens/ScreensShowcase.h"
#include "screens/SettingPanel.h"
#include "screens/SettingPanelToggle.h"
#include "screens/SkinsItem.h"
#include "screens/SkinsListPanel.h"
#include "screens/SkinsListViewController.h"
#include "screens/SplashPanel.h"
#include "screens/SplashSceneDisplayController.h"
#include "screens/Star.h"
#include "screens/StartButton.h"
#include "screens/StartFatterBtn.h"
#include "screens/UpgradeBtn.h"

namespace game {

// Call this before loading a scene that uses these components or adding one by name. A new screen
// component needs its header above and a line here; without the line it still compiles, but the
// registry does not know it from this function.
void RegisterScreensTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ResultUIViewController>();
    // Its own header is not among the includes above, so the class definition arrives through
    // another screen's header. Keep that in mind when removing an include that looks unneeded.
    r.Register<ResultSceneUI>();
    r.Register<MResultSceneUI>();
    r.Register<Star>();
    // This class likewise has no include of its own name here and depends on a header that brings
    // it in.
    r.Register<MapListDisplayController>();
    r.Register<MMapListViewController>();
    r.Register<MapListPanel>();
    r.Register<MapListItem>();
    r.Register<GameSettingViewController>();
    r.Register<SettingPanel>();
    r.Register<SettingPanelToggle>();
    r.Register<SkinsListViewController>();
    r.Register<SkinsListPanel>();
    r.Register<SkinsItem>();
    r.Register<SplashSceneDisplayController>();
    r.Register<SplashPanel>();
    r.Register<ScreensShowcase>();
    // The battle HUD.
    r.Register<BattleUIViewController>();
    r.Register<MBattleUIViewController>();
    r.Register<BattleMainUI>();
    r.Register<MBattleMainUI>();
    r.Register<LevelProgress>();
    r.Register<StartButton>();
    r.Register<StartFatterBtn>();
    r.Register<UpgradeBtn>();
    // The base is listed beside its subclasses NumInfoUi and PlayerInfo. Each is a component type
    // of its own, so one entry does not stand in for another.
    r.Register<BattleInfoUI>();
    r.Register<NumInfoUi>();
    r.Register<PlayerInfo>();
    r.Register<BattleWidgetInfoController>();
    r.Register<BattleUIWidgetInfoController>();
    r.Register<MBattleUIWidgetInfoCtrl>();
    r.Register<BattleTipsCtrl>();
}

}  // namespace game
