#pragma once
// A battle's launch record: which level is played on which map, and who plays.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct EntityType {
    static constexpr int player = 0;
    static constexpr int child = 1;
    static constexpr int home = 2;
};

struct BattlePlayerData {
    std::int64_t playerId = 0;
    std::string name;
    int roleId = 0;  // the skin of the participant's character

    std::string ToString() const;  // "Id:{0}  roleId:{1}"
};

class BattleData {
public:
    virtual ~BattleData() = default;

    int level = 0;
    int mapId = 0;  // the level scene is "Level{mapId}"
    std::vector<BattlePlayerData> players;

    std::string ToString() const;  // "level:{0}  mapId:{1}  players:{2}"
};

class GameBattleData : public BattleData {
public:
    // Whether the level had never been launched before this record was built.
    bool firstTimeLevelGame = true;
};

}  // namespace game
