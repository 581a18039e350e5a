#pragma once
// Keyed reusable UI objects, one key space per class: asking again for a key answers the same
// object until it is destroyed, then a new one.
#include <functional>
#include <map>
#include <string>
#include <typeindex>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class WidgetCache : public engine::Behaviour {
    LS_COMPONENT(WidgetCache, engine::Behaviour)

    using KeyMap = std::map<std::string, engine::Ref<engine::GameObject>, std::less<>>;

    template <class T>
    KeyMap& GetDict() {
        return m_Dict[std::type_index(typeid(T))];
    }
    template <class T>
    engine::GameObject* GetCache(const std::function<engine::GameObject*()>& getNewObj,
                                 const std::string& key, bool& newObj) {
        return GetCacheIn(GetDict<T>(), getNewObj, key, newObj);
    }
    // The new object is a clone of `pref` without a parent; the caller places it.
    template <class T>
    engine::GameObject* GetCache(const engine::GameObject* pref, const std::string& key, bool& newObj) {
        return GetCacheIn(GetDict<T>(), CloneOf(pref), key, newObj);
    }

private:
    static engine::GameObject* GetCacheIn(KeyMap& dict, const std::function<engine::GameObject*()>& getNewObj,
                                          const std::string& key, bool& newObj);
    static std::function<engine::GameObject*()> CloneOf(const engine::GameObject* pref);

    std::map<std::type_index, KeyMap> m_Dict;
};

}  // namespace game
