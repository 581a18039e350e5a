#pragma once
// Resources::Load<T>("Scene/Battle/Widget/KnifeLight") looks the path up below
// assets/resources; an extension in the path is ignored. Loaded assets are cached and owned
// here; Load answers null when nothing fits (callers decide whether that is an error).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class GameObject;

struct AssetSource {
    std::string resourcePath;  // normalised, without extension
    std::string filePath;      // on disk
    std::string extension;     // ".wav"
};

class Resources {
public:
    using Loader = std::function<std::unique_ptr<Asset>(const AssetSource&)>;

    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(LoadByType(std::type_index(typeid(T)), path));
    }
    // Registers how a type is made from files with these extensions (".wav", ".json").
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        RegisterLoaderByType(std::type_index(typeid(T)), T::StaticTypeName(), std::move(extensions),
                             std::move(loader));
    }

    // The path without a leading slash, a trailing extension, or backslashes.
    static std::string NormalizePath(std::string_view path);
    static bool Exists(std::string_view path);
    // Every resource path below a folder ("Data/Shared") without extensions, sorted.
    static std::vector<std::string> List(std::string_view folder = "");
    static std::string RootDirectory();

    // Forget cached assets (objects referring to them see null); used between tests.
    static void UnloadAll();
    static void RescanFiles();

    static Object* LoadByType(std::type_index type, std::string_view path);
    static void RegisterLoaderByType(std::type_index type, std::string typeName,
                                     std::vector<std::string> extensions, Loader loader);
    // Templates are GameObjects held by the engine's template scene, not Assets.
    static GameObject* LoadTemplate(std::string_view path);
    // The resource path a template object was loaded from, or "" for anything else.
    static std::string TemplatePathOf(const GameObject* go);
};

}  // namespace engine
