#pragma once
// The level configuration shared by every level, a component on the template "Data/DataConfig".
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

struct LevelArche {
    int level = 0;
    int limitTime = 0;  // seconds

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("level", level);
        v.Field("limitTime", limitTime);
    }
};

class BattleDataConfig : public engine::Behaviour {
    LS_COMPONENT(BattleDataConfig, Behaviour)
    // The number of distinct level scenes; later levels reuse them.
    int loopMaxLevel = 4;

    void VisitFields(engine::FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        v.Field("loopMaxLevel", loopMaxLevel);
    }
};

class MBattleDataConfig : public BattleDataConfig {
    LS_COMPONENT(MBattleDataConfig, BattleDataConfig)
    static constexpr const char* ResourcePath = "Data/DataConfig";

    std::vector<LevelArche> levels;  // row i describes level i + 1
    int killEnemyScore = 5;
    int killWallScore = 10;

    void VisitFields(engine::FieldVisitor& v) override {
        BattleDataConfig::VisitFields(v);
        v.Field("levels", levels);
        v.Field("killEnemyScore", killEnemyScore);
        v.Field("killWallScore", killWallScore);
    }

    // The row by position (row level − 1), whatever the row's own level field says; null
    // below 1 and, with an error line, above the last row.
    const LevelArche* GetLevel(int level) const;

    // The configuration of the template "Data/DataConfig", or null (logged) when it is missing.
    static MBattleDataConfig* Load();
};

}  // namespace game
