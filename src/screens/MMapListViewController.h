#pragma once
// This game's level list: every level from 1 to the configuration's last distinct scene.
#include "screens/MapListDisplayController.h"

namespace game {

class MMapListViewController : public MapListDisplayController {
    LS_COMPONENT(MMapListViewController, MapListDisplayController)

    // One active entry per level from 1 to loopMaxLevel, with the user's stars.
    MapListPanelData LevelsData() const;

    void OnClickGoBack() override;

protected:
    MapListPanelData DefaultData() const override { return LevelsData(); }
};

}  // namespace game
