/*
 * Asks the Game root, when there is one, to load the current level.
 */
#include "app/GameLoader.h"

#include "app/root/Game.h"

namespace game {

void GameLoader::Start() {
    if (Game* root = Game::Instance()) root->LoadCurLevelGame();
}

}  // namespace game
