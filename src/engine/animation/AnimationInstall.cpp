/*
 * Makes the animation types known to the engine: the two components go to the component registry,
 * and controllers and clips each get a loader stamped from one template that reads JSON and lets
 * the asset type parse itself.
 */
#include "engine/animation/AnimationInstall.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorStartState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/SceneLoader.h"

namespace engine {

namespace {

// Reads and parses a JSON file; null (after logging why) when it cannot be used.
template <class T>
std::unique_ptr<Asset> LoadJsonAsset(const AssetSource& src) {
    nlohmann::json j;
    std::string err;
    if (!ReadJsonFile(src.filePath, j, err)) {
        Debug::LogError(err);
        return nullptr;
    }
    // On failure FromJson leaves its reason in err, which the log line joins to the path and type
    // name.
    std::unique_ptr<T> asset = T::FromJson(j, err);
    if (!asset) {
        Debug::LogErrorFormat("{}: {} {}", src.filePath, T::StaticTypeName(), err);
        return nullptr;
    }
    return asset;
}

}  // namespace

void InstallAnimation(Engine&) {
    ComponentRegistry::Get().Register<Animator>();
    ComponentRegistry::Get().Register<AnimatorStartState>();
    // Both asset types claim the same extension, so the extension alone does not tell them apart.
    Resources::RegisterLoader<AnimatorController>({".json"}, LoadJsonAsset<AnimatorController>);
    Resources::RegisterLoader<AnimationClip>({".json"}, LoadJsonAsset<AnimationClip>);
}

}  // namespace engine
