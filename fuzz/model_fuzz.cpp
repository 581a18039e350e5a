// Model files, read as the model loader reads them: the engine's JSON file reader, then the
// model format.
#include "FuzzSupport.h"
#include "engine/render/ModelAsset.h"
#include "engine/serialize/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    std::string error;
    if (!engine::ReadJsonFile(fuzz::WriteScratchFile("model.json", data, size), doc, error)) return 0;
    auto model = engine::Model::FromJson(doc, error);
    (void)model;
    return 0;
}
