#pragma once
// Keyed floating labels of the HUD, kept in a widget cache: asking again for a key answers
// the same label until it is hidden.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/WidgetCache.h"

namespace game {

class BattleWidgetInfoController : public engine::Behaviour {
    LS_COMPONENT(BattleWidgetInfoController, engine::Behaviour)

    // On its own object, added on first use.
    WidgetCache* widgetCache();

    // The label for `pId` (made from `pref` when missing) under `parent`; `init` hears whether
    // this call made it. Null when nothing could be made or it has no T.
    template <class T>
    T* ShowObject(const std::string& pId, const std::function<void(bool, T*)>& init,
                  const engine::GameObject* pref, engine::Transform* parent) {
        WidgetCache* cache = widgetCache();
        if (!cache || !pref) return nullptr;
        bool created = false;
        engine::GameObject* go = cache->GetCache<T>(pref, pId, created);
        if (!go) return nullptr;
        go->transform()->SetParent(parent, false);
        T* item = go->GetComponent<T>();
        if (item && init) init(created, item);
        return item;
    }
    template <class T>
    void HideObject(const std::string& pId) {
        WidgetCache* cache = widgetCache();
        if (!cache) return;
        auto& dict = cache->GetDict<T>();
        auto it = dict.find(pId);
        if (it == dict.end()) return;
        if (it->second) engine::Object::Destroy(it->second.get());
        dict.erase(it);
    }

private:
    engine::Ref<WidgetCache> m_WidgetCache;
};

}  // namespace game
