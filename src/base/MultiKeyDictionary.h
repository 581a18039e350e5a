#pragma once
// A dictionary of dictionaries: K1 -> (K2 -> V).
#include <map>

namespace game {

template <class K1, class K2, class V>
class MultiKeyDictionary {
public:
    using Inner = std::map<K2, V>;

    // Adds an empty inner dictionary for an absent key.
    Inner& operator[](const K1& key) { return m_Dict[key]; }
    bool ContainsKey(const K1& k1, const K2& k2) const {
        auto it = m_Dict.find(k1);
        return it != m_Dict.end() && it->second.count(k2) > 0;
    }
    bool ContainsKey(const K1& k1) const { return m_Dict.count(k1) > 0; }
    size_t size() const { return m_Dict.size(); }

private:
    std::map<K1, Inner> m_Dict;
};

}  // namespace game
