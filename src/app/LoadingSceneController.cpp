/*
 * Carries a scene change from a static request to the component that lives in the loading scene.
 * LoadScene stores the target name and loads the loading scene on top; there Start plays the show
 * animation, StartLoad takes the name and loads the target, Update waits for that load, and Finish
 * cleans up after the hide animation. Without an animation the steps follow directly.
 */
#include "app/LoadingSceneController.h"

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

using engine::LoadSceneMode;
using engine::SceneManager;

bool LoadingSceneController::busy() {
    // The instance is set only once the loading scene's controller awakes; before that the pending
    // load marks the change.
    return instance() != nullptr || !s_LoadingSceneLoad.expired();
}

bool LoadingSceneController::LoadScene(const std::string& scene) {
    if (busy()) return false;
    SceneManager& scenes = SceneManager::Get();
    if (!scenes.SceneExists(scene)) {
        GameDebug::LogError(fmt::format("load scene: there is no scene named '{}'", scene));
        return false;
    }
    GameDebug::LogError("load scene:" + scene);
    if (!scenes.SceneExists(LoadingSceneName)) {
        // Without a loading screen the change still happens, uncovered.
        GameDebug::LogError(
            fmt::format("load scene: no '{}', loading '{}' directly", LoadingSceneName, scene));
        scenes.LoadScene(scene, LoadSceneMode::Single);
        return true;
    }
    s_toLoadScene = scene;
    s_LoadingSceneLoad = scenes.LoadSceneAsync(LoadingSceneName, LoadSceneMode::Additive);
    return true;
}

void LoadingSceneController::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("anim", anim);
}

void LoadingSceneController::Awake() {
    _instance = this;
}

void LoadingSceneController::Start() {
    if (!anim) anim = GetComponentInChildren<SceneLoadingAnimation>();
    // Checked in the callback, because the animation may report after this component is gone.
    engine::Ref<LoadingSceneController> self = this;
    if (SceneLoadingAnimation* a = anim.get()) {
        a->PlayShowAnimation([self] {
            if (self) self->StartLoad();
        });
    } else {
        StartLoad();
    }
}

void LoadingSceneController::StartLoad() {
    if (m_Load || !m_KeptRoots.empty()) return;  // an animation that reported its end twice
    // Taking the name empties it, so a loading scene opened without a request finds nothing and
    // closes itself.
    const std::string target = std::exchange(s_toLoadScene, std::string());
    if (target.empty()) {
        GameDebug::LogError("LoadingSceneController: no scene to load");
        Finish();
        return;
    }
    if (engine::Scene* own = gameObject()->scene(); own && own->name() == LoadingSceneName) {
        // Must come before the single-mode load, which would destroy these roots together with
        // their scene.
        for (engine::GameObject* root : own->GetRootGameObjects()) {
            engine::Object::DontDestroyOnLoad(root);
            m_KeptRoots.emplace_back(root);
        }
    }
    m_Load = SceneManager::Get().LoadSceneAsync(target, LoadSceneMode::Single);
}

void LoadingSceneController::Update() {
    if (!m_Load || !m_Load->isDone()) return;
    // Dropped first, so the hide animation starts only once.
    m_Load.reset();
    engine::Ref<LoadingSceneController> self = this;
    if (SceneLoadingAnimation* a = anim.get()) {
        a->PlayHideAnimation([self] {
            if (self) self->Finish();
        });
    } else {
        Finish();
    }
}

void LoadingSceneController::Finish() {
    if (IsDestroyPending()) return;
    SceneManager& scenes = SceneManager::Get();
    if (scenes.GetSceneByName(LoadingSceneName)) scenes.UnloadSceneAsync(LoadingSceneName);
    // Roots moved out by DontDestroyOnLoad no longer go away with the loading scene.
    for (auto& root : m_KeptRoots)
        if (root) engine::Object::Destroy(root.get());
    m_KeptRoots.clear();
    // Also when this object was not at a root of the loading scene.
    engine::Object::Destroy(this);
}

}  // namespace game
