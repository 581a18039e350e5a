#include "engine/animation/AnimationInstall.h"

#include <fstream>
#include <sstream>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorStartState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Reads and parses a JSON file; null (after logging why) when it cannot be used.
template <class T>
std::unique_ptr<Asset> LoadJsonAsset(const AssetSource& src) {
    std::ifstream in(src.filePath, std::ios::binary);
    if (!in) {
        Debug::LogErrorFormat("{}: cannot be read", src.filePath);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) {
        Debug::LogErrorFormat("{}: not valid JSON", src.filePath);
        return nullptr;
    }
    std::string err;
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
    Resources::RegisterLoader<AnimatorController>({".json"}, LoadJsonAsset<AnimatorController>);
    Resources::RegisterLoader<AnimationClip>({".json"}, LoadJsonAsset<AnimationClip>);
}

}  // namespace engine
