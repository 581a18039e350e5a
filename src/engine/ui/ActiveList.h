#pragma once
// The enabled components of one kind, for the statics that hand them out (all canvases, all
// raycasters). Held by Ref, so that a destroyed component drops out instead of dangling.
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class ActiveList {
public:
    // From OnEnable and OnDisable.
    void Add(T* item) {
        if (std::find(m_Items.begin(), m_Items.end(), Ref<T>(item)) == m_Items.end()) m_Items.push_back(item);
    }
    void Remove(T* item) {
        m_Items.erase(std::remove(m_Items.begin(), m_Items.end(), Ref<T>(item)), m_Items.end());
    }

    // The listed ones that are active and enabled now, in the order they joined; forgets the
    // destroyed ones on the way.
    std::vector<T*> Active() {
        std::vector<T*> out;
        ActiveInto(out);
        return out;
    }
    // The same into a list kept by the caller (no allocation once it is big enough).
    void ActiveInto(std::vector<T*>& out) {
        out.clear();
        size_t keep = 0;
        for (auto& r : m_Items) {
            if (!r) continue;
            m_Items[keep++] = r;
            if (r->isActiveAndEnabled()) out.push_back(r.get());
        }
        m_Items.resize(keep);
    }

private:
    std::vector<Ref<T>> m_Items;
};

}  // namespace engine
