#pragma once
// Scene changes through the loading screen: the additive scene "LoadingScene" covers the
// screen (show), loads the target as the new single scene, uncovers (hide) and goes away.
// One change at a time: a request made while one runs is dropped.
#include <memory>
#include <string>
#include <vector>

#include "app/SceneLoadingAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"

namespace game {

class LoadingSceneController : public engine::Behaviour {
    LS_COMPONENT(LoadingSceneController, engine::Behaviour)

    static constexpr const char* LoadingSceneName = "LoadingScene";

    // When not set in the scene: the first one among this object's descendants.
    engine::Ref<SceneLoadingAnimation> anim;

    // Changes to `scene` through the loading screen. Answers whether the request was taken:
    // false while a change runs or for a scene that does not exist.
    static bool LoadScene(const std::string& scene);
    // The live loading screen, or null.
    static LoadingSceneController* instance() { return _instance.get(); }
    // Whether a scene change is under way (requested, covering, loading or uncovering).
    static bool busy();

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StartLoad();
    void Finish();

    static inline engine::Ref<LoadingSceneController> _instance;
    static inline std::string s_toLoadScene;
    // The additive load of the loading scene itself, until its controller exists.
    static inline std::weak_ptr<engine::AsyncOperation> s_LoadingSceneLoad;

    std::shared_ptr<engine::AsyncOperation> m_Load;
    // The loading screen's objects, kept alive across the single-scene load so that it can
    // uncover the new scene.
    std::vector<engine::Ref<engine::GameObject>> m_KeptRoots;
};

}  // namespace game
