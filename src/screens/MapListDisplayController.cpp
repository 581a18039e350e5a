/*
 * Owns the level list's entries and the panel that shows them. Entries may come before or after
 * the view loads: Init stores them and refreshes a panel that exists, and WillLoadView makes the
 * panel if needed and shows what is stored. The panel reports selections and the way back to this
 * display. Deleting the view drops the panel but keeps the entries for the next load.
 */
#include "screens/MapListDisplayController.h"
#include "screens/PanelLoad.h"

#include <fmt/format.h>

#include "app/root/Game.h"
#include "base/GameDebug.h"
#include "engine/core/Object.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "screens/BattleUIViewController.h"
#include "screens/MapListItem.h"
#include "screens/MapListPanel.h"
#include "ui/UITemplate.h"
#include "ui/ViewControllerNav.h"
#include "ui/ViewPath.h"

namespace game {

double MapListDisplayController::lastRequestMapListTime() {
    return engine::ParseDouble(engine::Prefs::GetString(LastRequestMapListTimeKey)).value_or(0);
}

void MapListDisplayController::SetLastRequestMapListTime(double value) {
    // The format writes the shortest text that reads back as the same double, so no precision is
    // lost.
    engine::Prefs::SetString(LastRequestMapListTimeKey, fmt::format("{}", value));
}

void MapListDisplayController::Init(MapListPanelData data) {
    m_Data = std::move(data);
    // The panel gets a pointer into m_Data, so the entries must be stored before this call.
    if (MapListPanel* panel = m_Panel.get()) panel->Init(&*m_Data, this);
}

void MapListDisplayController::WillLoadView() {
    ViewController::WillLoadView();
    if (!m_Panel) {
        m_Panel = InstantiatePanel<MapListPanel>(ViewPath::MapListPanel, transform());
        if (MapListPanel* panel = m_Panel.get()) panel->SetLayer(PanelLayer);
    }
    // Defaults are asked for only when nothing is stored, and are then kept like given entries.
    if (!m_Data) m_Data = DefaultData();
    if (MapListPanel* panel = m_Panel.get()) panel->Init(&*m_Data, this);
}

void MapListDisplayController::WillHideView() {
    ViewController::WillHideView();
    if (MapListPanel* panel = m_Panel.get()) panel->PlayHideAnim();
}

void MapListDisplayController::OnViewDelete() {
    ViewController::OnViewDelete();
    if (MapListPanel* panel = m_Panel.get()) engine::Object::Destroy(panel->gameObject());
    // Cleared so that the next WillLoadView builds a new panel.
    m_Panel = nullptr;
}

void MapListDisplayController::OnDestroy() {
    m_Data.reset();
    ViewController::OnDestroy();
}

void MapListDisplayController::OnSelectItem(MapListItem* item) {
    if (!item) return;
    const int level = item->level();
    // Set before the launch, and also when there is no game root to launch with.
    Game::SetCurLevel(level);
    if (Game* root = Game::Instance())
        root->LoadGame(level, 0);
    else
        GameDebug::LogError(fmt::format("level {}: no game root to launch it", level));
}

void MapListDisplayController::OnClickGoBack() {
    if (ViewControllerNav* nav = parentNav()) nav->LoadDisplay<BattleUIViewController>();
}

}  // namespace game
