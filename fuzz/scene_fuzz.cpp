// libFuzzer target for scene and template files: cmake -DLS_FUZZ=ON with clang.
#include <memory>

#include "SceneFuzzEntry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Debug::SetConsoleEnabled(false);
        return std::make_unique<engine::Engine>();
    }();
    fuzz::LoadSceneBytes(data, size);
    return 0;
}
