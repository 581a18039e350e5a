#include "SceneFuzzEntry.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/serialize/SceneLoader.h"

namespace fuzz {

void LoadSceneBytes(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return;
    {
        engine::Scene scratch("Fuzz", false);
        engine::LoadReport report;
        engine::BuildSceneObjects(doc, &scratch, "fuzz.json", report);
    }
    {
        engine::Scene scratch("Fuzz", false);
        engine::LoadReport report;
        engine::BuildTemplateObject(doc, &scratch, "fuzz.json", report);
    }
}

}  // namespace fuzz
