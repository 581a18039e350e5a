// Animator controllers and animation clips, read as their loaders read them: the engine's JSON
// file reader, then each format.
#include "FuzzSupport.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/serialize/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    std::string error;
    if (!engine::ReadJsonFile(fuzz::WriteScratchFile("animation.json", data, size), doc, error)) return 0;
    auto controller = engine::AnimatorController::FromJson(doc, error);
    auto clip = engine::AnimationClip::FromJson(doc, error);
    (void)controller;
    (void)clip;
    return 0;
}
