#pragma once
// Loading by resource path (below assets/resources). A path may carry a file extension or not:
// both name the same resource. Paths into the project tree ("Assets/...") are refused.
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"

namespace engine {
class AudioClip;
class Font;
class Sprite;
}  // namespace engine

namespace game {

class ResourceManager {
public:
    static constexpr const char* UIAudioDir = "Shared/UI/Sound";
    static constexpr const char* BattleSceneAudioDir = "Scene/Battle/SceneSound";
    static constexpr const char* RolesDir = "Roles";

    // None (after an error line) when nothing of type T is at the path.
    template <class T>
    static T* Load(std::string_view resPath) {
        return Load<T>(resPath, false, false);
    }
    // Pooled loading is not provided: `usePool` answers none, `clear` has no effect.
    template <class T>
    static T* Load(std::string_view resPath, bool usePool, bool clear) {
        (void)clear;
        std::string path;
        if (!PrepareLoad(resPath, usePool, path)) return nullptr;
        T* found = engine::Resources::Load<T>(path);
        if (!found) ReportMissing(path);
        return found;
    }

    // The path without its file extension. Only the extension at the end goes: a folder whose
    // name happens to contain the same text keeps it.
    static std::string RemoveExtension(std::string_view path);
    // Whether the path points into the project tree rather than the resource folders.
    static bool IsProjectPath(std::string_view path);

    // Audio clips; none (after "LoadAudio failed! path:<path>") when missing.
    static engine::AudioClip* LoadAudio(std::string_view path);
    static engine::AudioClip* LoadAudio(std::string_view audiosDir, std::string_view audioName);
    static engine::AudioClip* LoadUIAudio(std::string_view audioName);
    static engine::AudioClip* LoadBattleSceneAudio(std::string_view audioName);
    static engine::AudioClip* LoadPetSceneAudio(int petId, std::string_view audioName);
    // The font of a language ("CN", "EN", "TC") at "Font/<language>".
    static engine::Font* LoadFont(std::string_view languageType);

    // Where an audio clip is looked up: the path in its folder without extension, with ".wav"
    // (the clip loader drops it again); repeated slashes collapsed.
    static std::string AudioPath(std::string_view path);
    static std::string AudioPath(std::string_view audiosDir, std::string_view audioName);
    static std::string UIAudioPath(std::string_view audioName);
    static std::string BattleSceneAudioPath(std::string_view audioName);
    // "Roles/07/Sound/<name>": the pet id with two digits.
    static std::string PetSceneAudioPath(int petId, std::string_view audioName);

protected:
    static bool PrepareLoad(std::string_view resPath, bool usePool, std::string& path);
    static void ReportMissing(const std::string& path);
};

// The game's own paths on top.
class GameResourceManager : public ResourceManager {
public:
    static constexpr const char* RoleIconsDir = "Scene/Home/UI/RoleIcons";
    // A skin's icon at "Scene/Home/UI/RoleIcons/<skinId>".
    static engine::Sprite* LoadSkinIcon(int skinId);
};

}  // namespace game
