/*
 * Owns a scene's objects in one flat list and keeps a separate ordered list of root transforms.
 * Each object stores its position in the flat list, so it can be released without a search; code
 * that moves objects in that list must update the stored index. Creating an object also makes it a
 * root, while adopting one does not.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, bool live) : m_Live(live) {
    SetName(std::move(name));
}

Scene::~Scene() {
    DestroyAllObjectsInternal();
}

void Scene::DestroyNow() {
    DestroyAllObjectsInternal();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_Roots.size());
    for (Transform* t : m_Roots) out.push_back(t->gameObject());
    return out;
}

GameObject* Scene::CreateObjectInternal(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* raw = go.get();
    raw->sceneIndexInternal = m_Objects.size();
    m_Objects.push_back(std::move(go));
    m_Roots.push_back(raw->transform());
    return raw;
}

std::unique_ptr<GameObject> Scene::ReleaseObjectInternal(GameObject* go) {
    size_t i = go->sceneIndexInternal;
    // A stale index or an object of another scene is refused with null.
    if (i >= m_Objects.size() || m_Objects[i].get() != go) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(m_Objects[i]);
    // Swap-remove keeps this O(1); object order inside a scene carries no meaning.
    if (i + 1 != m_Objects.size()) {
        // Releasing A from [A, B, C] moves C to slot 0 and sets its index to 0.
        m_Objects[i] = std::move(m_Objects.back());
        m_Objects[i]->sceneIndexInternal = i;
    }
    m_Objects.pop_back();
    std::erase(m_Roots, go->transform());
    owned->SetSceneInternal(nullptr);
    return owned;
}

// The caller adds the transform with AddRootInternal if the object is a root here.
void Scene::AdoptObjectInternal(std::unique_ptr<GameObject> go) {
    if (!go) return;
    go->SetSceneInternal(this);
    go->sceneIndexInternal = m_Objects.size();
    m_Objects.push_back(std::move(go));
}

void Scene::AddRootInternal(Transform* t, int index) {
    // Removing first prevents duplicates, and index counts positions after the removal: moving A
    // to 1 in [A, B, C] gives [B, A, C].
    std::erase(m_Roots, t);
    if (index < 0 || index >= static_cast<int>(m_Roots.size()))
        m_Roots.push_back(t);
    else
        m_Roots.insert(m_Roots.begin() + index, t);
}

void Scene::RemoveRootInternal(Transform* t) {
    std::erase(m_Roots, t);
}

// The loop ends only because destroying a root takes it out of m_Roots.
void Scene::DestroyAllObjectsInternal() {
    while (!m_Roots.empty()) Object::DestroyImmediate(m_Roots.back()->gameObject());
    // Anything left without a root (should not happen) is freed too.
    m_Objects.clear();
}

}  // namespace engine
