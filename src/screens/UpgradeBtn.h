#pragma once
// A home-state upgrade button kept for the templates; this game has nothing to upgrade.
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class UpgradeBtn : public engine::Behaviour {
    LS_COMPONENT(UpgradeBtn, engine::Behaviour)

    engine::Ref<engine::Text> lvText, priceText;
    engine::Ref<engine::GameObject> mask;

    void InitUI() {}
    void OnUpgradeJumpPower() {}

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
