// Component types of the UI framework, for scene files and AddComponentByName.
#include "ui/UiTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/UIInstall.h"
#include "ui/ImageSheetAnim.h"
#include "ui/ListToggleItem.h"
#include "ui/ListTogglesGroup.h"
#include "ui/MainSceneUIChangeAnim.h"
#include "ui/NormalSceneLoadingAnim.h"
#include "ui/NoticePanel.h"
#include "ui/NumController.h"
#include "ui/NumShow.h"
#include "ui/NumShowToast.h"
#include "ui/ShowHideObject.h"
#include "ui/SliderAnim.h"
#include "ui/SliderValueChange.h"
#include "ui/SpriteFitScreen.h"
#include "ui/SpriteNum.h"
#include "ui/ToastTips.h"
#include "ui/UIDemo.h"
#include "ui/UguiFPS.h"
#include "ui/ViewController.h"
#include "ui/ViewControllerNav.h"
#include "ui/WidgetCache.h"

namespace game {

// Must run before a scene file or LoadDisplayByName refers to one of these types by name, since a
// name that the registry does not find can't be created.
void RegisterUiTypes() {
    // The screens are built from the UI toolkit: make sure it is there (installing it twice
    // changes nothing).
    if (engine::Engine::Exists()) engine::InstallUI(engine::Engine::Get());
    auto& r = engine::ComponentRegistry::Get();
    // LoadDisplayByName climbs from a type to its base by registry lookups, so this entry, and one
    // for each class between it and a derived display, is needed for the climb to succeed.
    r.Register<ViewController>();
    r.Register<ViewControllerNav>();
    r.Register<PanelCommon>();
    r.Register<NoticePanel>();
    r.Register<TipsBase>();
    r.Register<ToastTips>();
    r.Register<AlphaShowHideUI>();
    r.Register<WidgetCache>();
    // The animation base class has no entry: its phase methods are pure virtual, so it can't be
    // instantiated.
    r.Register<MainSceneUIChangeAnim>();
    r.Register<NormalSceneLoadingAnim>();
    // The demo's screen class is not listed because the tour names it in code, as a template
    // argument.
    r.Register<UIDemoPanel>();
    r.Register<UIDemo>();
    r.Register<NumShow>();
    r.Register<NumController>();
    r.Register<SpriteNum>();
    r.Register<NumShowToast>();
    r.Register<ListToggleItem>();
    r.Register<ListTogglesGroup>();
    r.Register<SliderAnim>();
    r.Register<SliderValueChange>();
    r.Register<ImageSheetAnim>();
    r.Register<SpriteFitScreen>();
    r.Register<UguiFPS>();
}

}  // namespace game
