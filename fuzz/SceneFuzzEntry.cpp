/*
 * Writes the input to a scratch file, reads it back as JSON and builds it both ways, as scene
 * objects and as a template. Input that is not read as JSON ends early.
 */
#include "SceneFuzzEntry.h"

#include "FuzzSupport.h"
#include "engine/core/Scene.h"
#include "engine/serialize/SceneLoader.h"

namespace fuzz {

void LoadSceneBytes(const uint8_t* data, size_t size) {
    // Through the file reader every scene and template is read with.
    nlohmann::json doc;
    std::string error;
    if (!engine::ReadJsonFile(WriteScratchFile("scene.json", data, size), doc, error)) return;
    {
        engine::Scene scratch("Fuzz", false);
        engine::LoadReport report;
        engine::BuildSceneObjects(doc, &scratch, "fuzz.json", report);
    }
    {
        // A fresh scene, without the first build's objects.
        engine::Scene scratch("Fuzz", false);
        engine::LoadReport report;
        engine::BuildTemplateObject(doc, &scratch, "fuzz.json", report);
    }
}

}  // namespace fuzz
