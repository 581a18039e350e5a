/*
 * Drives the level bar from the player's z position. Init() takes the battle, writes the current
 * and next level numbers, and derives two z values from the rounds. Update() fetches the battle
 * through the HUD when none is set, and moves the slider only while the game has started.
 */
#include "screens/LevelProgress.h"

#include <string>

#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "roles/Player.h"
#include "screens/MBattleMainUI.h"

namespace game {

void LevelProgress::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("levelEndPosz", levelEndPosz);
    v.Field("beginZ", beginZ);
    v.Field("levelProgress", levelProgress);
    v.Field("curLevelText", curLevelText);
    v.Field("nextLevelText", nextLevelText);
}

MBattleController* LevelProgress::mBattleController() {
    // Tried again on each update until the HUD has a battle; Init() then sets m_BattleController,
    // which the return below reads.
    if (!m_BattleController)
        if (MBattleMainUI* hud = GetComponentInParent<MBattleMainUI>(true))
            if (MBattleController* battle = hud->mBattleController()) Init(battle);
    return m_BattleController.get();
}

void LevelProgress::Init(MBattleController* controller) {
    m_BattleController = controller;
    if (!controller) return;
    if (engine::Text* t = curLevelText.get()) t->text = std::to_string(controller->level());
    if (engine::Text* t = nextLevelText.get()) t->text = std::to_string(controller->level() + 1);
    const auto& rounds = controller->rounds();
    // A level of one round has no way to show.
    if (rounds.size() < 2 || !rounds.front() || !rounds[rounds.size() - 2]) return;
    // With the first round at z 20 and the second to last at z 110, beginZ becomes 15 and
    // levelEndPosz 100.
    beginZ = rounds.front()->transform()->position().z - 5;
    levelEndPosz = rounds[rounds.size() - 2]->transform()->position().z - 10;
}

void LevelProgress::Update() {
    MBattleController* battle = mBattleController();
    // An end of zero or less also stops here, so the division below never has a zero divisor.
    if (!battle || !battle->GameStarted() || levelEndPosz <= 0) return;
    Player* player = battle->me();
    engine::Slider* slider = levelProgress.get();
    if (!player || !slider) return;
    slider->SetValue((player->transform()->position().z - beginZ) / levelEndPosz);
}

}  // namespace game
