/*
 * Formats launch records as one line of text, nesting each player's text in the battle's.
 */
#include "battle/records/BattleData.h"

#include <fmt/format.h>

namespace game {

std::string BattlePlayerData::ToString() const {
    return fmt::format("Id:{}  roleId:{}", playerId, roleId);
}

std::string BattleData::ToString() const {
    std::string list = "[";
    // Two players give "[Id:1  roleId:3, Id:2  roleId:0]"; none give "[]".
    for (size_t i = 0; i < players.size(); ++i) {
        if (i) list += ", ";
        list += players[i].ToString();
    }
    list += "]";
    return fmt::format("level:{}  mapId:{}  players:{}", level, mapId, list);
}

}  // namespace game
