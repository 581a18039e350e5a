#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// A loaded scene owns its objects. Templates loaded as assets live in a scene that is not
// "live": their behaviours never get callbacks.
class Scene final : public Object {
public:
    static constexpr const char* StaticTypeName() { return "Scene"; }
    const char* TypeName() const override { return "Scene"; }

    Scene(std::string name, bool live);
    ~Scene() override;

    bool isLive() const { return m_Live; }
    bool isLoaded() const { return m_Loaded; }
    const std::string& path() const { return m_Path; }

    int rootCount() const { return static_cast<int>(m_Roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<Transform*>& roots() const { return m_Roots; }
    size_t objectCount() const { return m_Objects.size(); }

    // Internals for the scene manager, the loader and GameObject.
    GameObject* CreateObjectInternal(std::string name);
    std::unique_ptr<GameObject> ReleaseObjectInternal(GameObject* go);
    void AdoptObjectInternal(std::unique_ptr<GameObject> go);
    void AddRootInternal(Transform* t, int index = -1);
    void RemoveRootInternal(Transform* t);
    void SetLoadedInternal(bool loaded) { m_Loaded = loaded; }
    void SetLiveInternal(bool live) { m_Live = live; }
    void SetPathInternal(std::string path) { m_Path = std::move(path); }
    // Destroys every object now (OnDisable, OnDestroy), roots last to first.
    void DestroyAllObjectsInternal();

protected:
    void DestroyNow() override;

private:
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<Transform*> m_Roots;
    std::string m_Path;
    bool m_Live;
    bool m_Loaded = true;
};

}  // namespace engine
