/*
 * Opens one chosen screen by name after a short delay. Start schedules Open, which finds the
 * battle scene controller above this object and either sends it a made-up result or loads a
 * display through its navigation. The name is compared exactly, including upper and lower case.
 */
#include "screens/ScreensShowcase.h"

#include <fmt/format.h>

#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "battle/BattleResult.h"
#include "battle/MBattleSceneController.h"
#include "engine/serialize/FieldVisitor.h"
#include "screens/GameSettingViewController.h"
#include "screens/MMapListViewController.h"
#include "screens/SkinsListViewController.h"
#include "screens/SplashSceneDisplayController.h"
#include "ui/ViewControllerNav.h"

namespace game {

void ScreensShowcase::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("screen", screen);
    v.Field("delay", delay);
}

void ScreensShowcase::Start() {
    engine::Ref<ScreensShowcase> self = this;
    // The Ref turns the delayed call into nothing if this object is destroyed before the delay
    // ends.
    DoActionDelay::DelayAction(delay, [self] {
        if (self) self->Open();
    });
}

void ScreensShowcase::Open() {
    auto* scene = GetComponentInParent<MBattleSceneController>();
    if (!scene) {
        GameDebug::LogError("ScreensShowcase: no battle scene controller above it");
        return;
    }
    // Results go through GotoResultScene with a filled BattleResult, not straight to the
    // navigation. A win gets 3 stars and a loss 0; the other values are the same for both.
    if (screen == "ResultWin" || screen == "ResultLose") {
        BattleResult r;
        r.win = screen == "ResultWin";
        r.score = 120;
        r.star = r.win ? 3 : 0;
        r.level = 7;
        r.mapId = 3;
        scene->GotoResultScene(r);
        return;
    }
    ViewControllerNav* nav = scene->battleSceneNav();
    if (screen == "MapList") {
        nav->LoadDisplay<MMapListViewController>(std::string(), true, {}, false);
        return;
    }
    if (screen == "Skins") {
        nav->LoadDisplay<SkinsListViewController>(std::string(), true, {}, true);
        return;
    }
    if (screen == "Splash") {
        nav->LoadDisplay<SplashSceneDisplayController>(std::string(), false, {}, false);
        return;
    }
    if (screen == "Settings") {
        nav->LoadDisplay<GameSettingViewController>(std::string(), true, {}, false);
        return;
    }
    // Reached only when no name above matched, as each branch returns.
    GameDebug::LogError(fmt::format("ScreensShowcase: no screen '{}'", screen));
}

}  // namespace game
