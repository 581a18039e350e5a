/*
 * Finds the live object stored under a key, or makes, activates and stores a new one, with cloning
 * of a prefab as one way to make it.
 */
#include "ui/WidgetCache.h"

#include "engine/core/Instantiate.h"

namespace game {

engine::GameObject* WidgetCache::GetCacheIn(KeyMap& dict,
                                            const std::function<engine::GameObject*()>& getNewObj,
                                            const std::string& key, bool& newObj) {
    newObj = false;
    auto it = dict.find(key);
    // An object already marked for destruction counts as a miss, and its entry is replaced below.
    if (it != dict.end() && it->second && !it->second->IsDestroyPending()) return it->second.get();
    engine::GameObject* go = getNewObj ? getNewObj() : nullptr;
    // A failed make stores nothing, so the next request for the key tries again.
    if (!go) return nullptr;
    go->SetActive(true);
    dict[key] = go;
    newObj = true;
    return go;
}

std::function<engine::GameObject*()> WidgetCache::CloneOf(const engine::GameObject* pref) {
    engine::Ref<engine::GameObject> ref = const_cast<engine::GameObject*>(pref);
    return [ref]() -> engine::GameObject* { return ref ? engine::Instantiate(ref.get()) : nullptr; };
}

}  // namespace game
