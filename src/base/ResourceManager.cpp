/*
 * Turns the paths callers write into the form the resource loader is asked for, and logs what
 * cannot be loaded. General loads pass through PrepareLoad, which refuses or strips the path, and
 * then ReportMissing on failure. Audio takes its own route: the LoadAudio overloads end in the
 * one-argument form, which normalises with AudioPath.
 */
#include "base/ResourceManager.h"

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

namespace game {

namespace {

std::string CollapseSlashes(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

}  // namespace

std::string ResourceManager::RemoveExtension(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: in "v1.2/icon" the dot is at 2 and the
    // slash at 4, so the path comes back whole.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string(path);
    return std::string(path.substr(0, dot));
}

bool ResourceManager::IsProjectPath(std::string_view path) {
    // A folder named "Assets" anywhere in the path; names that merely contain the word
    // ("UIAssets") are resource folders like any other.
    size_t start = 0;
    // After a trailing separator start equals the size; substr still accepts that and gives an
    // empty last segment.
    while (start <= path.size()) {
        const size_t end = path.find_first_of("/\\", start);
        const std::string_view seg =
            path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        // Whole segments are compared, case included: "UI/UIAssets/x" is tested as "UI",
        // "UIAssets" and "x", and none matches.
        if (seg == "Assets") return true;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return false;
}

// Writes path only when it returns true; on a refusal the reason is already logged, so the caller
// just returns null.
bool ResourceManager::PrepareLoad(std::string_view resPath, bool usePool, std::string& path) {
    if (usePool) {
        GameDebug::LogError(fmt::format("Load: pooled loading is not provided, path: {}", resPath));
        return false;
    }
    if (IsProjectPath(resPath)) {
        GameDebug::LogError(fmt::format("Load: not a resource path: {}", resPath));
        return false;
    }
    path = RemoveExtension(resPath);
    return true;
}

void ResourceManager::ReportMissing(const std::string& path) {
    GameDebug::LogError("Load failed  filePath: " + path);
}

std::string ResourceManager::AudioPath(std::string_view path) {
    std::string p = CollapseSlashes(path);
    const size_t slash = p.rfind('/');
    const size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    // Only the file part loses its extension: "Roles/07/Sound//hit.ogg" is first collapsed, then
    // split into "Roles/07/Sound" and "hit", and ends as "Roles/07/Sound/hit.wav".
    if (p.find('.') != std::string::npos) {
        const std::string dir = slash == std::string::npos ? std::string() : p.substr(0, slash);
        const std::string file = RemoveExtension(std::string_view(p).substr(fileStart));
        p = dir.empty() ? file : dir + "/" + file;
    }
    return p + ".wav";
}

std::string ResourceManager::AudioPath(std::string_view audiosDir, std::string_view audioName) {
    return AudioPath(fmt::format("{}/{}", audiosDir, audioName));
}

std::string ResourceManager::UIAudioPath(std::string_view audioName) {
    return AudioPath(UIAudioDir, audioName);
}

std::string ResourceManager::BattleSceneAudioPath(std::string_view audioName) {
    return AudioPath(BattleSceneAudioDir, audioName);
}

std::string ResourceManager::PetSceneAudioPath(int petId, std::string_view audioName) {
    // The trailing slash here doubles with the one the join adds; AudioPath collapses the pair.
    return AudioPath(fmt::format("{}/{:02}/Sound/", RolesDir, petId), audioName);
}

engine::AudioClip* ResourceManager::LoadAudio(std::string_view path) {
    const std::string clipPath = AudioPath(path);
    // A project path is not looked up at all and ends in the same error line as a missing clip.
    engine::AudioClip* clip =
        IsProjectPath(clipPath) ? nullptr : engine::Resources::Load<engine::AudioClip>(clipPath);
    if (!clip) GameDebug::LogError(fmt::format("LoadAudio failed! path:{}", clipPath));
    return clip;
}

engine::AudioClip* ResourceManager::LoadAudio(std::string_view audiosDir, std::string_view audioName) {
    return LoadAudio(fmt::format("{}/{}", audiosDir, audioName));
}

engine::AudioClip* ResourceManager::LoadUIAudio(std::string_view audioName) {
    return LoadAudio(UIAudioDir, audioName);
}

engine::AudioClip* ResourceManager::LoadBattleSceneAudio(std::string_view audioName) {
    return LoadAudio(BattleSceneAudioDir, audioName);
}

engine::AudioClip* ResourceManager::LoadPetSceneAudio(int petId, std::string_view audioName) {
    // The path is already finished, and LoadAudio normalises it again. That is harmless, since
    // ".wav" is stripped and put back.
    return LoadAudio(PetSceneAudioPath(petId, audioName));
}

engine::Font* ResourceManager::LoadFont(std::string_view languageType) {
    return Load<engine::Font>(fmt::format("Font/{}", languageType));
}

engine::Sprite* GameResourceManager::LoadSkinIcon(int skinId) {
    return Load<engine::Sprite>(fmt::format("{}/{}", RoleIconsDir, skinId));
}

}  // namespace game
