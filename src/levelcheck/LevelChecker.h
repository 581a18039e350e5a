#pragma once
// Checks a level scene file before anyone plays it: one battle controller with a player, its
// rounds in order and each with a block, a goal (or a level-specific success), every template
// and reference resolving, blocks on the layers their kinds need, and no two blocks standing
// in each other. Each problem names the file and the object's path in it.
#include <string>
#include <vector>

namespace game {

struct LevelProblem {
    std::string file;
    std::string objectPath;  // empty for the file as a whole
    std::string what;

    // "file: object path: what"
    std::string ToString() const;
};

class LevelChecker {
public:
    // Blocks whose boxes overlap by less than this (metres, on every axis) only touch.
    static constexpr float OverlapTolerance = 0.05f;

    // Needs an engine with the game's types registered (the file is built into a scratch
    // scene that never goes live, so nothing of it runs).
    static std::vector<LevelProblem> CheckFile(const std::string& path);
    // The level scenes of the assets folder ("Level<N>.json"), in level order.
    static std::vector<std::string> LevelFiles(const std::string& assetsDir);
};

// The program's --check-levels: checks every level scene, prints each problem and a summary;
// the process exit code (0 when every level passes, 1 otherwise).
int RunLevelCheck();

}  // namespace game
