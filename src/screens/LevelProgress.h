#pragma once
// The HUD's level progress bar: the player's way from the first round to the last but one.
#include "engine/core/Behaviour.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class MBattleController;

class LevelProgress : public engine::Behaviour {
    LS_COMPONENT(LevelProgress, engine::Behaviour)

    float levelEndPosz = 0;
    float beginZ = 0;
    engine::Ref<engine::Slider> levelProgress;
    engine::Ref<engine::Text> curLevelText, nextLevelText;

    // Found on first use through the HUD panel above, and initialised then.
    MBattleController* mBattleController();
    void Init(MBattleController* controller);

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;

private:
    engine::Ref<MBattleController> m_BattleController;
};

}  // namespace game
