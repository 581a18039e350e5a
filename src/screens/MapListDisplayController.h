#pragma once
// The level list's display: it opens above the living HUD, launches the chosen level, and
// goes back to the HUD.
#include <optional>

#include "screens/IMapListPanel.h"
#include "screens/MapListItemData.h"
#include "ui/ViewController.h"

namespace game {

class MapListPanel;

class MapListDisplayController : public ViewController, public IMapListPanel {
    LS_COMPONENT(MapListDisplayController, ViewController)

    static constexpr const char* LastRequestMapListTimeKey = "LastRequestMapListTimeKey";
    // Its own canvas order, whatever its place on the stack.
    static constexpr int PanelLayer = 5;

    // Preferences text under LastRequestMapListTimeKey as a number; 0 when absent or not one.
    static double lastRequestMapListTime();
    static void SetLastRequestMapListTime(double value);

    void Init(MapListPanelData data);
    const std::optional<MapListPanelData>& data() const { return m_Data; }
    MapListPanel* panel() const { return m_Panel.get(); }

    void OnSelectItem(MapListItem* item) override;
    void OnClickGoBack() override;

    void WillLoadView() override;
    void WillHideView() override;
    void OnViewDelete() override;
    void OnDestroy() override;

protected:
    // The entries when nobody gave any.
    virtual MapListPanelData DefaultData() const { return {}; }

    std::optional<MapListPanelData> m_Data;
    engine::Ref<MapListPanel> m_Panel;
};

}  // namespace game
