#pragma once
// What the fuzz targets share: a quiet engine, and a scratch folder for the entry points that
// read files, so that each input goes through the same reading code as the game's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Once per process: an engine without console output, so that logged errors cost little.
void StartQuietEngine();

// A folder of this process's own, on a memory file system when there is one, emptied by
// ClearScratch.
const std::string& ScratchFolder();
void ClearScratch();

// Writes the input to <scratch>/<name> and answers the path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace fuzz
