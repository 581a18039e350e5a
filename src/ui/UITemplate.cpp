/*
 * Clones a UI template and switches the clone on; the path overload loads the template first and
 * passes the result on, so a failed load comes back as null.
 */
#include "ui/UITemplate.h"

#include "base/ResourceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

namespace game {

engine::GameObject* InstantiateUI(const char* path, engine::Transform* parent) {
    return InstantiateUI(ResourceManager::Load<engine::GameObject>(path), parent);
}

engine::GameObject* InstantiateUI(const engine::GameObject* pref, engine::Transform* parent) {
    if (!pref) return nullptr;
    engine::GameObject* go = engine::Instantiate(pref, parent);
    if (go) go->SetActive(true);
    return go;
}

}  // namespace game
