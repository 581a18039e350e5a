/*
 * Forwards error texts and exceptions to the engine log, and writes a number grid as text: {{1.5,
 * 2.5}, {3.5}} becomes the lines "1.5,2.5," and "3.5,".
 */
#include "base/GameDebug.h"

#include "engine/core/Debug.h"

namespace game {

void GameDebug::WriteError(const std::string& text) {
    engine::Debug::LogError(text);
}

void GameDebug::LogException(const std::exception& e) {
    engine::Debug::LogException(e);
}

std::string GameDebug::GetArrStr(const std::vector<std::vector<float>>& grid) {
    std::string out;
    for (const auto& row : grid) {
        for (float v : row) out += fmt::format("{},", v);
        out += "\n";
    }
    return out;
}

}  // namespace game
