#pragma once
// A label that follows a character (its health is handed over but not drawn).
#include "screens/BattleInfoUI.h"

namespace engine {
class Text;
}

namespace game {

class Player;

class PlayerInfo : public BattleInfoUI {
    LS_COMPONENT(PlayerInfo, BattleInfoUI)

    engine::Ref<engine::Text> titleText;

    Player* player() const { return m_Player.get(); }
    using BattleInfoUI::Init;
    void Init(float health, engine::Transform* refer, WorldToUIPosFunc func, engine::Vector3 offset);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<Player> m_Player;
};

}  // namespace game
