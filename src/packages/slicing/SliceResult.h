#pragma once
// What a cut hands to its listeners, and the list of listeners itself.
#include <any>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Plane.h"

namespace engine {
class Collider;
}

namespace slicing {

// What a target agrees to be cut with (see SliceTarget::PrepareSlice).
struct SliceData {
    // The world plane to cut by (normally the one asked about).
    engine::Plane plane;
    // The colliders of the object that take part in the cut, for the target's own use.
    std::vector<engine::Collider*> colliders;
    // Anything else the target wants to keep with the cut.
    std::any extra;
};

struct SliceResult {
    // False: the plane missed or the target refused; nothing changed.
    bool cut = false;
    // The piece on the side the plane's normal points away from.
    engine::Ref<engine::GameObject> negative;
    // The piece on the side the plane's normal points to.
    engine::Ref<engine::GameObject> positive;
    // The world plane of the cut.
    engine::Plane plane;
    // The slice (one stroke of a knife) that made the cut; 0 for a cut made by a call.
    int sliceId = 0;
    // What PrepareSlice gave.
    SliceData data;
};

// Handlers of a cut, called in the order they were added.
class SliceEvent {
public:
    using Handler = std::function<void(const SliceResult&)>;
    // Adds a handler after the others.
    void AddHandler(Handler handler) { m_Handlers.push_back(std::move(handler)); }
    // Replaces every handler by this one (none for an empty handler).
    void SetHandler(Handler handler);
    // Removes every handler.
    void Clear() { m_Handlers.clear(); }
    // Number of handlers.
    size_t size() const { return m_Handlers.size(); }
    // Calls every handler; they may change the list meanwhile (the call goes to a copy).
    void Invoke(const SliceResult& result) const;

private:
    std::vector<Handler> m_Handlers;
};

}  // namespace slicing
