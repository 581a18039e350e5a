#pragma once
// Scenes by name (the files in assets/scenes), loaded single or additive, synchronously
// (completes in the next frame's scene step) or asynchronously over several frames.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace engine {

class Scene;
class GameObject;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float progress() const { return m_Progress; }
    bool isDone() const { return m_Done; }
    // While false, a load stops at 0.9 and does not activate its scene.
    bool allowSceneActivation = true;
    // Called once when the operation is done (at once if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    bool failed() const { return m_Failed; }

private:
    friend class SceneManager;
    float m_Progress = 0;
    bool m_Done = false;
    bool m_Failed = false;
    std::vector<std::function<void(AsyncOperation&)>> m_Completed;
};

class SceneManager {
public:
    explicit SceneManager(std::string scenesDir);
    ~SceneManager();

    // Every scene name found in the scenes folder, sorted.
    std::vector<std::string> AvailableScenes() const;
    bool SceneExists(const std::string& name) const;

    static SceneManager& Get();

    // Completes at the next frame's scene step (or at once outside a frame).
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    Scene* GetActiveScene() const;
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    int sceneCount() const;
    Scene* GetSceneAt(int index) const;
    // Loaded scenes in load order (without the persistent scene and template storage).
    std::vector<Scene*> loadedScenes() const;

    Scene* dontDestroyOnLoadScene();
    // Holds the templates loaded as assets; never live.
    Scene* templateScene();

    using SceneLoadedCallback = std::function<void(Scene*, LoadSceneMode)>;
    using SceneUnloadedCallback = std::function<void(Scene*)>;
    int AddSceneLoaded(SceneLoadedCallback cb);
    void RemoveSceneLoaded(int id);
    int AddSceneUnloaded(SceneUnloadedCallback cb);
    void RemoveSceneUnloaded(int id);

    // Called by the engine at the start of every frame.
    void ProcessOperations();
    // Every live scene in order: persistent scene last.
    std::vector<Scene*> liveScenes() const;
    void DestroyAllInternal();
    void MoveToDontDestroyOnLoad(GameObject* root);

private:
    struct Operation;
    bool StepOperation(Operation& op);
    void BuildStaged(Operation& op);
    void UnloadNow(Scene* scene);

    std::string m_ScenesDir;
    std::vector<std::unique_ptr<Scene>> m_Scenes;  // loaded, in load order
    std::unique_ptr<Scene> m_Persistent;
    std::unique_ptr<Scene> m_Templates;
    Scene* m_Active = nullptr;
    std::vector<std::unique_ptr<Operation>> m_Operations;
    std::vector<std::pair<int, SceneLoadedCallback>> m_Loaded;
    std::vector<std::pair<int, SceneUnloadedCallback>> m_Unloaded;
    int m_NextCallbackId = 1;
};

}  // namespace engine
