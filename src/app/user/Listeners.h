#pragma once
// A list of callbacks that several displays can join and leave (coin and diamond counters).
#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    // Answers an id for Remove.
    int Add(Fn fn) {
        m_Entries.push_back({++m_NextId, std::move(fn)});
        return m_NextId;
    }
    void Remove(int id) {
        std::erase_if(m_Entries, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { m_Entries.clear(); }
    bool empty() const { return m_Entries.empty(); }

    // A listener may add or remove listeners while being called: it works on a copy.
    void Invoke(Args... args) const {
        auto copy = m_Entries;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> m_Entries;
    int m_NextId = 0;
};

}  // namespace game
