/*
 * Builds the level entries from the battle configuration and the user's stars, and sends the way
 * back to this game's HUD display. The configuration and the user are each taken from the game
 * root first, and from the scene controller when the root cannot give them.
 */
#include "screens/MMapListViewController.h"

#include "app/root/Game.h"
#include "app/user/GameUser.h"
#include "base/GameDebug.h"
#include "battle/MBattleSceneController.h"
#include "battle/records/BattleDataConfig.h"
#include "screens/MBattleUIViewController.h"
#include "ui/ViewControllerNav.h"

namespace game {

MapListPanelData MMapListViewController::LevelsData() const {
    Game* root = Game::Instance();
    auto* scene = GetComponentInParent<MBattleSceneController>();
    const BattleDataConfig* config = root ? root->battleDataConfig() : nullptr;
    if (!config && scene) config = scene->dataConfig();
    const GameUser* user = root ? root->user() : nullptr;
    if (!user && scene) user = scene->gameUser();
    // No configuration means a last level of 0 and so an empty list; a value of 3 gives levels 1,
    // 2 and 3.
    const int last = config ? config->loopMaxLevel : 0;
    MapListPanelData data;
    data.itemDatas.reserve(10);
    for (int level = 1; level <= last; ++level) {
        MapListItemData item;
        item.level = level;
        item.active = true;
        // Without a user the levels are still listed, with no stars.
        item.star = user ? user->GetStar(level) : 0;
        data.itemDatas.push_back(item);
    }
    return data;
}

void MMapListViewController::OnClickGoBack() {
    GameDebug::Log("MMapListViewController.OnClickGoBack");
    if (ViewControllerNav* nav = parentNav()) nav->LoadDisplay<MBattleUIViewController>();
}

}  // namespace game
