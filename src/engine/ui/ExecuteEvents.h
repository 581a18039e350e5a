#pragma once
// Delivers one event to the components of an object that handle it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class ExecuteEvents {
public:
    // Handlers on `go` itself that are active and enabled.
    template <class Handler>
    static bool CanHandle(const GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        std::vector<Handler*> hs;
        go->GetComponents(hs);
        for (Handler* h : hs)
            if (Usable(h)) return true;
        return false;
    }

    // Calls `fn` on every usable handler of `go`; answers whether there was one.
    template <class Handler, class Fn>
    static bool Execute(GameObject* go, Fn&& fn) {
        if (!go || !go->activeInHierarchy()) return false;
        std::vector<Handler*> hs;
        go->GetComponents(hs);
        Ref<GameObject> guard = go;
        bool any = false;
        for (Handler* h : hs) {
            if (!guard) break;
            if (!Usable(h)) continue;
            any = true;
            GuardedCall([&] { fn(*h); });
        }
        return any;
    }

    // The object on `go` or above it that handles the event, or null.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->parentObject())
            if (CanHandle<Handler>(g)) return g;
        return nullptr;
    }

    // Executes on the nearest handler upwards; answers the object that took it, or null.
    template <class Handler, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
        GameObject* target = GetEventHandler<Handler>(go);
        if (!target) return nullptr;
        Ref<GameObject> alive = target;
        Execute<Handler>(target, fn);
        return alive.get();  // null when the handler destroyed it
    }

private:
    template <class Handler>
    static bool Usable(Handler* h) {
        auto* b = dynamic_cast<Behaviour*>(h);
        return !b || b->isActiveAndEnabled();
    }
};

}  // namespace engine
