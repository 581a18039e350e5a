/*
 * Maps extensionless paths to files below the resources folder and turns them into assets or
 * template objects on request. The first query scans the folder into an index; a load then
 * normalises the path, tries the cache, picks a file and a loader, and stores the result. Assets
 * are owned by the cache, whereas templates are built into the template scene and only referred to
 * from here. All of it shares one static state without locking, so calls must not overlap between
 * threads.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serialize/SceneLoader.h"

namespace engine {
namespace {

struct FileEntry {
    std::string filePath;
    std::string extension;
};

struct LoaderEntry {
    std::string typeName;
    std::vector<std::string> extensions;  // empty: any file
    Resources::Loader loader;
};

// The cache key pairs type and path, so one file can be loaded both as text and as JSON.
// templatePaths is the way back from an object to its path, and loadingTemplates holds the paths
// being built right now.
struct ResourceState {
    bool scanned = false;
    std::string root;
    std::map<std::string, std::vector<FileEntry>, std::less<>> files;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> cache;
    std::map<std::string, Ref<GameObject>, std::less<>> templates;
    std::unordered_map<const GameObject*, std::string> templatePaths;
    std::set<std::string, std::less<>> loadingTemplates;
};

// Created on first use, so registering a loader during static initialisation does not depend on
// the order of initialisers.
ResourceState& State() {
    static ResourceState s;
    return s;
}

// A failed read is logged and gives an empty string, so the text loader still returns an asset,
// unlike the JSON loader, which returns null.
std::string ReadAll(const std::string& path) {
    std::string error;
    auto text = ReadFile(path, &error);
    if (!text) Debug::LogError(error);
    return text ? std::move(*text) : std::string();
}

void EnsureBuiltInLoaders(ResourceState& s) {
    // The TextAsset entry marks that both built-in loaders are in place; later calls leave the
    // table alone.
    if (s.loaders.count(std::type_index(typeid(TextAsset)))) return;
    s.loaders[std::type_index(typeid(TextAsset))] = {
        "TextAsset", {}, [](const AssetSource& src) -> std::unique_ptr<Asset> {
            auto a = std::make_unique<TextAsset>();
            a->text = ReadAll(src.filePath);
            return a;
        }};
    s.loaders[std::type_index(typeid(JsonAsset))] = {
        "JsonAsset", {".json"}, [](const AssetSource& src) -> std::unique_ptr<Asset> {
            nlohmann::json j;
            std::string err;
            if (!ReadJsonFile(src.filePath, j, err)) {
                Debug::LogError(err);
                return nullptr;
            }
            auto a = std::make_unique<JsonAsset>();
            a->data = std::move(j);
            return a;
        }};
}

void Scan(ResourceState& s) {
    s.files.clear();
    s.root = Application::dataPath() + "/resources";
    std::error_code ec;
    // An error sets ec and ends the walk, so a missing folder gives an empty index instead of an
    // exception.
    for (auto it = std::filesystem::recursive_directory_iterator(s.root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::filesystem::path rel = std::filesystem::relative(it->path(), s.root, ec);
        std::string key = Resources::NormalizePath(rel.generic_string());
        // Files that differ only in extension share a key: unit.json and unit.wav both go under
        // "unit".
        s.files[key].push_back({it->path().string(), it->path().extension().string()});
    }
    // Directory order is unspecified; sorting makes the choice among files with one key the same
    // on each run.
    for (auto& [k, v] : s.files)
        std::sort(v.begin(), v.end(),
                  [](const FileEntry& a, const FileEntry& b) { return a.filePath < b.filePath; });
    s.scanned = true;
}

ResourceState& Ready() {
    ResourceState& s = State();
    EnsureBuiltInLoaders(s);
    if (!s.scanned) Scan(s);
    return s;
}

// Compares whole segments, so "a/../b" is refused while "a..b/c" passes.
bool SafePath(std::string_view p) {
    // Content paths never climb out of the resources folder.
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view seg =
            p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

std::string Resources::NormalizePath(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    while (!p.empty() && p.back() == '/') p.pop_back();
    size_t slash = p.rfind('/');
    size_t dot = p.rfind('.');
    // Cuts at the last dot only if it lies in the last segment and does not begin it.
    // "Data/v1.2/unit.json" becomes "Data/v1.2/unit", while ".cfg" keeps its name.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot > 0 &&
        (slash == std::string::npos || dot > slash + 1))
        p.erase(dot);
    return p;
}

std::string Resources::RootDirectory() {
    return Ready().root;
}

bool Resources::Exists(std::string_view path) {
    ResourceState& s = Ready();
    return s.files.count(NormalizePath(path)) > 0;
}

std::vector<std::string> Resources::List(std::string_view folder) {
    ResourceState& s = Ready();
    std::string prefix = NormalizePath(folder);
    // The slash keeps "Data" from matching "Database/x". An empty folder leaves the prefix empty,
    // which matches every key.
    if (!prefix.empty()) prefix += "/";
    std::vector<std::string> out;
    for (auto& [k, v] : s.files)
        if (k.compare(0, prefix.size(), prefix) == 0) out.push_back(k);
    return out;
}

void Resources::RegisterLoaderByType(std::type_index type, std::string typeName,
                                     std::vector<std::string> extensions, Loader loader) {
    ResourceState& s = State();
    // Built-ins go in first, so a loader given for one of their types replaces it and is not
    // overwritten later.
    EnsureBuiltInLoaders(s);
    s.loaders[type] = {std::move(typeName), std::move(extensions), std::move(loader)};
}

// Returns a pointer owned by the cache, which holds until UnloadAll or a release of the asset. An
// unknown type is logged; a path without a fitting file is silently null.
Object* Resources::LoadByType(std::type_index type, std::string_view path) {
    if (type == std::type_index(typeid(GameObject))) return LoadTemplate(path);
    ResourceState& s = Ready();
    std::string key = NormalizePath(path);
    if (key.empty() || !SafePath(key)) return nullptr;
    auto cached = s.cache.find({type, key});
    if (cached != s.cache.end()) return cached->second.get();
    auto li = s.loaders.find(type);
    if (li == s.loaders.end()) {
        Debug::LogErrorFormat("Resources: no loader for the asset type of '{}'", key);
        return nullptr;
    }
    auto fi = s.files.find(key);
    if (fi == s.files.end()) return nullptr;
    const LoaderEntry& loader = li->second;
    for (const FileEntry& f : fi->second) {
        if (!loader.extensions.empty() && std::find(loader.extensions.begin(), loader.extensions.end(),
                                                    f.extension) == loader.extensions.end())
            continue;
        std::unique_ptr<Asset> asset = loader.loader(AssetSource{key, f.filePath, f.extension});
        // The first file with an accepted extension decides: if its loader fails, the others are
        // not tried. Nothing is cached then, so the next call tries again.
        if (!asset) return nullptr;
        asset->SetResourcePathInternal(key);
        // A name set by the loader wins; otherwise "Scene/Battle/Knife" is named "Knife".
        if (asset->name().empty()) {
            size_t slash = key.rfind('/');
            asset->SetName(slash == std::string::npos ? key : key.substr(slash + 1));
        }
        Asset* raw = asset.get();
        s.cache[{type, key}] = std::move(asset);
        return raw;
    }
    return nullptr;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    ResourceState& s = Ready();
    std::string key = NormalizePath(path);
    if (key.empty() || !SafePath(key)) return nullptr;
    if (auto it = s.templates.find(key); it != s.templates.end()) {
        // The handle can read null once the object is gone; the entry is then dropped and the
        // template built anew.
        if (GameObject* go = it->second.get()) return go;
        s.templates.erase(it);
    }
    auto fi = s.files.find(key);
    if (fi == s.files.end()) return nullptr;
    const FileEntry* file = nullptr;
    for (auto& f : fi->second)
        if (f.extension == ".json") file = &f;
    if (!file) return nullptr;
    // The key stays in the set while the object is built, so a nested request for the same path
    // stops here instead of recursing without end.
    if (s.loadingTemplates.count(key)) {
        Debug::LogErrorFormat("{}: the template contains an instance of itself", file->filePath);
        return nullptr;
    }
    if (!Engine::Exists()) return nullptr;
    nlohmann::json doc;
    std::string err;
    if (!ReadJsonFile(file->filePath, doc, err)) {
        Debug::LogError(err);
        return nullptr;
    }
    s.loadingTemplates.insert(key);
    LoadReport report;
    GameObject* go = BuildTemplateObject(doc, SceneManager::Get().templateScene(), file->filePath, report);
    // Comes before the null check, so a failed build does not leave the path marked as loading.
    s.loadingTemplates.erase(key);
    if (!go) return nullptr;
    s.templates[key] = go;
    s.templatePaths[go] = key;
    return go;
}

std::string Resources::TemplatePathOf(const GameObject* go) {
    ResourceState& s = State();
    auto it = s.templatePaths.find(go);
    if (it == s.templatePaths.end()) return {};
    // The pointer may have been reused by a newer object: check the cached handle too.
    auto t = s.templates.find(it->second);
    if (t == s.templates.end() || t->second.get() != go) return {};
    return it->second;
}

// Loaders and the file index stay, so the next load needs no new scan. Raw asset pointers handed
// out earlier must not be used after this.
void Resources::UnloadAll() {
    ResourceState& s = State();
    s.cache.clear();
    s.templates.clear();
    s.templatePaths.clear();
}

// Refreshes the index only. Cached assets and templates stay as they were, so changed contents
// show up only after UnloadAll.
void Resources::RescanFiles() {
    ResourceState& s = State();
    EnsureBuiltInLoaders(s);
    Scan(s);
}

}  // namespace engine
