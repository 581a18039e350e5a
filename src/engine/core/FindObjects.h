/*
 * Gathers components of a type by walking the roots of each live scene and leaving the descent to
 * GameObject's own child search.
 */
#pragma once
// Searches across every live scene (the persistent one included), in scene order and
// hierarchy order.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    for (Scene* s : SceneManager::Get().liveScenes())
        for (Transform* root : s->roots()) root->gameObject()->GetComponentsInChildren(out, includeInactive);
}

// Starts from a fresh vector, so no match gives an empty result.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}

// Stops at the first match, so the remaining roots and scenes are not visited; null when nothing
// matches.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : SceneManager::Get().liveScenes())
        for (Transform* root : s->roots())
            if (T* t = root->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
