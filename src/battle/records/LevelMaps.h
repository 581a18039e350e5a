#pragma once
// Which level scene a level plays: the first loopMaxLevel levels have their own scene, later
// ones reuse scenes 2 to loopMaxLevel (scene 1 is the first level's and is not drawn again).
#include "engine/core/Random.h"

namespace game {

// mapId modulo loopMaxLevel, with a positive multiple of loopMaxLevel giving loopMaxLevel:
// with 4, 1→1, 4→4, 5→1, 8→4; 0→0; negative ids stay negative; loopMaxLevel 0 keeps the id.
int MapId2LoopMapId(int mapId, int loopMaxLevel);

// The map of a launch: a given map above 0 unchanged; else the level itself up to
// loopMaxLevel; else a fresh uniform draw from 2 to loopMaxLevel.
int LaunchMapId(int level, int mapId, int loopMaxLevel, engine::RandomStream& random);
int LaunchMapId(int level, int mapId, int loopMaxLevel);  // the game's shared stream

}  // namespace game
