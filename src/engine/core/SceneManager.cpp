/*
 * Loads, unloads and tracks scenes. Requests only join a queue; ProcessOperations later steps the
 * front one through StepOperation until it is done, then runs the callbacks on its handle. A load
 * reads the JSON, builds a scene that is not live, then puts it in m_Scenes, makes it live and
 * activates its roots. The persistent and template scenes are kept outside m_Scenes, so a Single
 * load leaves them alone.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FreeMemory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/serialize/SceneLoader.h"

namespace engine {

// One queued request. For a load, stage 0 reads the file into doc, stage 1 builds an additive
// scene into staged, and stage 2 activates. staged owns the scene until it moves to m_Scenes.
struct SceneManager::Operation {
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool async = false;
    int stage = 0;
    nlohmann::json doc;
    std::unique_ptr<Scene> staged;
    std::shared_ptr<AsyncOperation> handle;
};

// A callback given after completion runs at once, inside this call; otherwise it waits for
// ProcessOperations.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (m_Done) {
        callback(*this);
        return;
    }
    m_Completed.push_back(std::move(callback));
}

SceneManager::SceneManager(std::string scenesDir) : m_ScenesDir(std::move(scenesDir)) {
    auto first = std::make_unique<Scene>("Untitled", true);
    m_Active = first.get();
    m_Scenes.push_back(std::move(first));
}

SceneManager::~SceneManager() {
    DestroyAllInternal();
}

SceneManager& SceneManager::Get() {
    return Engine::Get().scenes();
}

std::vector<std::string> SceneManager::AvailableScenes() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception. The order
    // of a directory listing is unspecified, hence the sort below.
    for (auto& e : std::filesystem::directory_iterator(m_ScenesDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A scene is named by its bare file stem in the scenes folder. Separators and ".." are refused, so
// "a/b" and "a..b" do not exist even if such files do.
bool SceneManager::SceneExists(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(m_ScenesDir + "/" + name + ".json", ec);
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_unique<Operation>();
    op->name = name;
    op->mode = mode;
    // Not returned to the caller, but still needed: the steps write progress and failure to it.
    op->handle = std::make_shared<AsyncOperation>();
    m_Operations.push_back(std::move(op));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_unique<Operation>();
    op->name = name;
    op->mode = mode;
    op->async = true;
    op->handle = std::make_shared<AsyncOperation>();
    auto h = op->handle;
    m_Operations.push_back(std::move(op));
    return h;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::Unload;
    op->name = name;
    op->async = true;
    op->handle = std::make_shared<AsyncOperation>();
    auto h = op->handle;
    m_Operations.push_back(std::move(op));
    return h;
}

void SceneManager::ProcessOperations() {
    // One operation at a time, in request order; a synchronous load completes in one go.
    while (!m_Operations.empty()) {
        // The queue holds pointers, so this reference stays good when a callback during the step
        // queues another request.
        Operation& op = *m_Operations.front();
        bool done = StepOperation(op);
        if (!done) return;
        // Copied out because the erase below frees op.
        auto handle = op.handle;
        const bool async = op.async;
        m_Operations.erase(m_Operations.begin());
        // Set before the callbacks, so an OnCompleted call made from inside one runs immediately.
        // A failed operation also ends as done with progress 1; only m_Failed tells them apart.
        handle->m_Done = true;
        handle->m_Progress = 1.0f;
        auto callbacks = std::move(handle->m_Completed);
        for (auto& cb : callbacks) GuardedCall([&] { cb(*handle); });
        if (async) return;  // the next one starts next frame
    }
}

// Returns true when the operation is over, failed or not, and false to be called again. A
// synchronous load falls through the stages in one call. An async one returns after each: the
// first call ends at 0.3, the second at 0.9, and the third activates if allowed.
bool SceneManager::StepOperation(Operation& op) {
    auto fail = [&](const std::string& message) {
        Debug::LogError(message);
        op.handle->m_Failed = true;
        return true;
    };
    if (op.kind == Operation::Kind::Unload) {
        Scene* s = GetSceneByName(op.name);
        if (!s) return fail("Unloading scene '" + op.name + "' failed: it is not loaded.");
        UnloadNow(s);
        return true;
    }
    do {
        // A missing or unreadable file ends the load here, before any scene has been unloaded, so
        // the current scenes stay.
        if (op.stage == 0) {
            if (!SceneExists(op.name)) {
                return fail("Scene '" + op.name +
                            "' couldn't be loaded because it has not been added to the scenes folder "
                            "(assets/scenes).");
            }
            std::string err;
            if (!ReadJsonFile(m_ScenesDir + "/" + op.name + ".json", op.doc, err)) return fail(err);
            op.stage = 1;
            op.handle->m_Progress = 0.3f;
            if (op.async) return false;
        }
        if (op.stage == 1) {
            // A single load builds only once the scenes it replaces are gone (at activation), so
            // the old and the new scene are never resident together and the new one is built in
            // the memory the old one gave back.
            if (op.mode == LoadSceneMode::Additive) BuildStaged(op);
            op.stage = 2;
            op.handle->m_Progress = 0.9f;
            if (op.async) return false;
        }
        if (op.stage == 2) {
            // The stage stays at 2, so this is asked again on each ProcessOperations call.
            // Requests queued behind this one wait as well.
            if (!op.handle->allowSceneActivation) return false;
            if (op.mode == LoadSceneMode::Single) {
                // Everything but the persistent scene goes, newest first.
                while (!m_Scenes.empty()) UnloadNow(m_Scenes.back().get());
                ReturnFreeMemoryToSystem();
                BuildStaged(op);
            }
            Scene* scene = op.staged.get();
            m_Scenes.push_back(std::move(op.staged));
            scene->SetLiveInternal(true);
            // An additive scene becomes active only when there is no active scene.
            if (op.mode == LoadSceneMode::Single || !m_Active) m_Active = scene;
            // GetRootGameObjects returns a copy, so the scene's own root list may change while
            // activation runs.
            for (GameObject* root : scene->GetRootGameObjects())
                if (Ref<GameObject>(root)) detail::ActivateTree(root);
            // Iterates a copy, so a callback may add or remove callbacks. One removed during this
            // pass is still called this time.
            auto callbacks = m_Loaded;
            for (auto& entry : callbacks) GuardedCall([&] { entry.second(scene, op.mode); });
            return true;
        }
    } while (false);
    return true;
}

// Built as not live, so behaviours get no callbacks before activation.
void SceneManager::BuildStaged(Operation& op) {
    op.staged = std::make_unique<Scene>(op.name, false);
    op.staged->SetPathInternal(m_ScenesDir + "/" + op.name + ".json");
    LoadReport report;
    BuildSceneObjects(op.doc, op.staged.get(), op.staged->path(), report);
    // Frees the parsed JSON, which is no longer needed once the objects exist.
    op.doc = nullptr;
}

// The scene leaves the list first, but m_Active moves on only after its objects are destroyed, so
// their OnDestroy can still get it from GetActiveScene. owned keeps the Scene alive until the
// unloaded callbacks have seen it.
void SceneManager::UnloadNow(Scene* scene) {
    auto it = std::find_if(m_Scenes.begin(), m_Scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (it == m_Scenes.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    m_Scenes.erase(it);
    owned->DestroyAllObjectsInternal();
    owned->SetLoadedInternal(false);
    // The oldest remaining scene takes over; with none left, the next GetActiveScene call makes an
    // empty one.
    if (m_Active == scene) m_Active = m_Scenes.empty() ? nullptr : m_Scenes.front().get();
    auto callbacks = m_Unloaded;
    for (auto& entry : callbacks) GuardedCall([&] { entry.second(owned.get()); });
}

// Never returns null. Despite being const, it can add a scene and so raise sceneCount.
Scene* SceneManager::GetActiveScene() const {
    if (m_Active) return m_Active;
    // Never leave the game without a place for new objects.
    auto* self = const_cast<SceneManager*>(this);
    auto s = std::make_unique<Scene>("Untitled", true);
    self->m_Active = s.get();
    self->m_Scenes.push_back(std::move(s));
    return m_Active;
}

// Accepts only scenes in m_Scenes; the persistent and template scenes answer false.
bool SceneManager::SetActiveScene(Scene* scene) {
    for (auto& s : m_Scenes)
        if (s.get() == scene) {
            m_Active = scene;
            return true;
        }
    return false;
}

// The oldest match wins. When a scene was loaded additively twice, an unload by name removes the
// earlier copy first.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : m_Scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() const {
    return static_cast<int>(m_Scenes.size());
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return m_Scenes[static_cast<size_t>(index)].get();
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : m_Scenes) out.push_back(s.get());
    return out;
}

// Adds the persistent scene, which loadedScenes and sceneCount leave out.
std::vector<Scene*> SceneManager::liveScenes() const {
    std::vector<Scene*> out = loadedScenes();
    if (m_Persistent) out.push_back(m_Persistent.get());
    return out;
}

Scene* SceneManager::dontDestroyOnLoadScene() {
    if (!m_Persistent) m_Persistent = std::make_unique<Scene>("DontDestroyOnLoad", true);
    return m_Persistent.get();
}

Scene* SceneManager::templateScene() {
    if (!m_Templates) m_Templates = std::make_unique<Scene>("Templates", false);
    return m_Templates.get();
}

// Moves the whole tree under the object's root, not just the object given.
void SceneManager::MoveToDontDestroyOnLoad(GameObject* go) {
    Transform* root = go->transform()->root();
    if (root != go->transform())
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects; "
            "its root '" +
            root->gameObject()->name() + "' is kept instead.");
    Scene* from = root->gameObject()->scene();
    Scene* to = dontDestroyOnLoadScene();
    // Objects already kept, and those in scenes that are not live, such as templates, stay where
    // they are.
    if (!from || from == to || !from->isLive()) return;
    from->RemoveRootInternal(root);
    // A scene owns each object separately, children included, so the tree is walked and every
    // object handed over one by one.
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Ownership passes straight to the new scene, so t is still valid when its children are
        // read next.
        to->AdoptObjectInternal(from->ReleaseObjectInternal(t->gameObject()));
        for (Transform* c : t->children()) stack.push_back(c);
    }
    to->AddRootInternal(root);
}

// Drops pending requests first, then empties the scenes newest to oldest, then the persistent one,
// then the templates. Unlike UnloadNow, it does not run the unloaded callbacks.
void SceneManager::DestroyAllInternal() {
    m_Operations.clear();
    while (!m_Scenes.empty()) {
        std::unique_ptr<Scene> s = std::move(m_Scenes.back());
        m_Scenes.pop_back();
        s->DestroyAllObjectsInternal();
    }
    m_Active = nullptr;
    if (m_Persistent) m_Persistent->DestroyAllObjectsInternal();
    m_Persistent.reset();
    if (m_Templates) m_Templates->DestroyAllObjectsInternal();
    m_Templates.reset();
}

// Loaded and unloaded callbacks draw ids from one counter, so an id is never in both lists; it
// must go back to the Remove function of its own kind.
int SceneManager::AddSceneLoaded(SceneLoadedCallback cb) {
    m_Loaded.emplace_back(m_NextCallbackId, std::move(cb));
    return m_NextCallbackId++;
}
void SceneManager::RemoveSceneLoaded(int id) {
    std::erase_if(m_Loaded, [id](auto& p) { return p.first == id; });
}
int SceneManager::AddSceneUnloaded(SceneUnloadedCallback cb) {
    m_Unloaded.emplace_back(m_NextCallbackId, std::move(cb));
    return m_NextCallbackId++;
}
void SceneManager::RemoveSceneUnloaded(int id) {
    std::erase_if(m_Unloaded, [id](auto& p) { return p.first == id; });
}

// A component stands for its GameObject. Null or any other kind of object is ignored.
void Object::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go) return;
    SceneManager::Get().MoveToDontDestroyOnLoad(go);
}

}  // namespace engine
