/*
 * Keeps the process-wide state of the fuzz targets, the engine and the scratch folder's name, in
 * function-local statics built on first use. ClearScratch and WriteScratchFile go through
 * ScratchFolder, so the folder is made before they touch it.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace fuzz {

void StartQuietEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        // Before the engine is made, so its construction is quiet too.
        engine::Debug::SetConsoleEnabled(false);
        return std::make_unique<engine::Engine>();
    }();
}

namespace {
void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchFolder(), ec);
}
}  // namespace

const std::string& ScratchFolder() {
    // Never destroyed: the exit handler that removes the folder still needs its name.
    static const std::string* folder = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps parallel fuzz processes out of each other's files.
        const fs::path dir = base / ("ls-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir, ec);
        auto* name = new std::string(dir.string());
        // A crash leaves the folder for the reproduction.
        std::atexit(RemoveScratch);
        return name;
    }();
    return *folder;
}

void ClearScratch() {
    std::error_code ec;
    // Only the contents go: the folder's name is cached, and it is not created a second time.
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    // Truncated, so nothing of a longer earlier input remains.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

}  // namespace fuzz
