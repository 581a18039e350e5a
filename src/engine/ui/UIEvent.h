#pragma once
// A list of listeners a widget calls (a button's onClick, a slider's onValueChanged). A
// listener that throws is logged and the others still run.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Answers an id for RemoveListener.
    int AddListener(Listener listener) {
        m_Listeners.push_back({++m_NextId, std::move(listener)});
        return m_NextId;
    }
    void RemoveListener(int id) {
        for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it)
            if (it->first == id) {
                m_Listeners.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    size_t listenerCount() const { return m_Listeners.size(); }

    void Invoke(Args... args) const {
        // A copy: listeners may add or remove listeners while they run.
        auto listeners = m_Listeners;
        for (auto& entry : listeners) GuardedCall([&] { entry.second(args...); });
    }

private:
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_NextId = 0;
};

}  // namespace engine
