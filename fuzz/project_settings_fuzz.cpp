// The project settings file, through the loader the engine starts with.
#include "FuzzSupport.h"
#include "engine/core/ProjectSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartQuietEngine();
    auto& settings = engine::ProjectSettings::Get();
    settings.Load(fuzz::WriteScratchFile("ProjectSettings.json", data, size));
    settings.ResetToDefaults();
    return 0;
}
