#include "battle/records/LevelMaps.h"

#include "engine/core/Debug.h"

namespace game {

int MapId2LoopMapId(int mapId, int loopMaxLevel) {
    int r = loopMaxLevel == 0 ? mapId : mapId % loopMaxLevel;
    if (r == 0 && mapId > 0) return loopMaxLevel;
    return r;
}

int LaunchMapId(int level, int mapId, int loopMaxLevel, engine::RandomStream& random) {
    if (mapId > 0) return mapId;
    if (level <= loopMaxLevel) return level;
    // With fewer than two scenes there is nothing to draw from: scene 1 is the only one sure
    // to exist (an empty range would otherwise name a scene that is not there).
    if (loopMaxLevel < 2) {
        if (loopMaxLevel < 1)
            engine::Debug::LogErrorFormat("loopMaxLevel {} names no level scene", loopMaxLevel);
        return 1;
    }
    return random.Range(2, loopMaxLevel + 1);
}

int LaunchMapId(int level, int mapId, int loopMaxLevel) {
    return LaunchMapId(level, mapId, loopMaxLevel, engine::Random::Stream());
}

}  // namespace game
