// The ad settings, read as the settings asset is: the engine's JSON file reader, then the
// settings format.
#include "FuzzSupport.h"
#include "ads/AdSettings.h"
#include "engine/serialize/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartQuietEngine();
    nlohmann::json doc;
    std::string error;
    if (!engine::ReadJsonFile(fuzz::WriteScratchFile("AdSettings.json", data, size), doc, error)) return 0;
    auto settings = game::AdSettings::FromJson(doc, "fuzz.json");
    (void)settings;
    return 0;
}
