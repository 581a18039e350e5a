/*
 * Finds the level configuration on its template and looks up rows in it by level number.
 */
#include "battle/records/BattleDataConfig.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"

namespace game {

const LevelArche* MBattleDataConfig::GetLevel(int level) const {
    // An empty table or a level below 1 gives null without logging. With 10 rows, level 10 reads
    // index 9 and level 11 is logged.
    if (levels.empty() || level < 1) return nullptr;
    if (level > static_cast<int>(levels.size())) {
        engine::Debug::LogErrorFormat("id:{}   arr length:{}", level, levels.size());
        return nullptr;
    }
    return &levels[static_cast<size_t>(level - 1)];
}

MBattleDataConfig* MBattleDataConfig::Load() {
    engine::GameObject* go = engine::Resources::LoadTemplate(ResourcePath);
    auto* config = go ? go->GetComponent<MBattleDataConfig>() : nullptr;
    if (!config) engine::Debug::LogErrorFormat("level configuration '{}' not found", ResourcePath);
    return config;
}

}  // namespace game
