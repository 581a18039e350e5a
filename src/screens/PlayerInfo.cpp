/*
 * Adds a title text and a Player reference to BattleInfoUI, which receives the reference object,
 * position function and offset unchanged.
 */
#include "screens/PlayerInfo.h"

#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "roles/Player.h"

namespace game {

void PlayerInfo::VisitFields(engine::FieldVisitor& v) {
    BattleInfoUI::VisitFields(v);
    v.Field("titleText", titleText);
}

void PlayerInfo::Init(float /*health*/, engine::Transform* refer, WorldToUIPosFunc func,
                      engine::Vector3 offset) {
    BattleInfoUI::Init(refer, std::move(func), offset);
    // Null without a reference object or when it carries no Player.
    m_Player = refer ? refer->GetComponent<Player>() : nullptr;
}

}  // namespace game
