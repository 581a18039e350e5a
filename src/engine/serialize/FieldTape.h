#pragma once
// One component's field values in the order its VisitFields gives them, written from an
// original and read back into its clone. Values that a file would hold exactly (numbers, flags,
// enums, strings, vectors, colours) are kept as they are, references as ClonedRef, and a codec
// may keep its own form (a rotation's file angles); the rest in their file form, so that a
// clone reads them exactly as it would read a file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct Vector2;
struct Vector3;
struct Vector4;
struct Color;

// Types whose trip through a file gives back the same value.
template <class T>
inline constexpr bool kTapeKeepsExactly =
    std::is_integral_v<T> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    (std::is_enum_v<T> && sizeof(T) <= sizeof(int)) || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Color>;

// A reference as a clone keeps it: where its target sits in the tree being copied, the template
// it names, or the live object itself; nothing spelt out and parsed back.
struct ClonedRef {
    enum class Kind : uint8_t { None, InTree, Template, Live };
    Kind kind = Kind::None;
    int index = -1;                     // InTree: the object's place in the tree, in preorder
    int component = -1;                 // InTree: the component's place on it; -1 for the object itself
    uint32_t slot = 0, generation = 0;  // Live
    std::string resource;               // Template: its resource path
};

class FieldTape {
public:
    // Empties the tape for the next component, keeping its storage.
    void Clear() {
        m_Entries.clear();
        m_Names.clear();
        m_Bytes.clear();
        m_Strings.clear();
        m_Json.clear();
        m_Refs.clear();
        m_Read = 0;
        m_Spoilt = m_Repeats = false;
    }

    // `as` names the field's own type when the tape keeps it in another form.
    template <class T>
    void PutExact(std::string_view name, const T& value, const std::type_info& as = typeid(T)) {
        static_assert(std::is_trivially_copyable_v<T>);
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
        Add(name, as, at);
    }
    void PutString(std::string_view name, const std::string& value) {
        Add(name, typeid(std::string), m_Strings.size());
        m_Strings.push_back(value);
    }
    void PutJson(std::string_view name, const std::type_info& type, nlohmann::json value) {
        Add(name, type, m_Json.size());
        m_Json.push_back(std::move(value));
    }
    void PutRef(std::string_view name, const std::type_info& type, ClonedRef ref) {
        Add(name, type, m_Refs.size(), 1);
        m_Refs.push_back(std::move(ref));
    }
    // A list of references: the entry, then each with AppendRef.
    void PutRefList(std::string_view name, const std::type_info& type, size_t count) {
        Add(name, type, m_Refs.size(), count);
    }
    void AppendRef(ClonedRef ref) { m_Refs.push_back(std::move(ref)); }

    // Reading back: the next value when it is this field of this type. Anything else spoils the
    // tape (the reader then takes the file form instead) and answers false from then on.
    template <class T>
    bool TakeExact(std::string_view name, T& value, const std::type_info& as = typeid(T)) {
        const Entry* e = Next(name, as);
        if (!e) return false;
        std::memcpy(static_cast<void*>(&value), m_Bytes.data() + e->at, sizeof(T));
        return true;
    }
    bool TakeString(std::string_view name, std::string& value) {
        const Entry* e = Next(name, typeid(std::string));
        if (!e) return false;
        value = m_Strings[e->at];
        return true;
    }
    const nlohmann::json* TakeJson(std::string_view name, const std::type_info& type) {
        const Entry* e = Next(name, type);
        return e ? &m_Json[e->at] : nullptr;
    }
    const ClonedRef* TakeRef(std::string_view name, const std::type_info& type) {
        const Entry* e = Next(name, type);
        return e ? &m_Refs[e->at] : nullptr;
    }
    bool TakeRefList(std::string_view name, const std::type_info& type, std::span<const ClonedRef>& refs) {
        const Entry* e = Next(name, type);
        if (!e) return false;
        refs = std::span<const ClonedRef>(m_Refs.data() + e->at, e->count);
        return true;
    }

    // Every value read back, in order, and nothing else asked for.
    bool readWhole() const { return !m_Spoilt && m_Read == m_Entries.size(); }
    // Writing met a field name twice: a file keeps the last value only, so must the clone.
    bool hasRepeats() const { return m_Repeats; }

private:
    struct Entry {
        // A copy in m_Names: a field's name need not outlive the visit that gave it.
        size_t nameAt, nameSize;
        const std::type_info* type;
        size_t at;         // into m_Bytes, m_Strings, m_Json or m_Refs
        size_t count = 1;  // references in a list
    };
    std::string_view NameOf(const Entry& e) const { return {m_Names.data() + e.nameAt, e.nameSize}; }
    void Add(std::string_view name, const std::type_info& type, size_t at, size_t count = 1) {
        for (const Entry& e : m_Entries)
            if (NameOf(e) == name) m_Repeats = true;
        m_Entries.push_back({m_Names.size(), name.size(), &type, at, count});
        m_Names.append(name);
    }
    const Entry* Next(std::string_view name, const std::type_info& type) {
        if (m_Spoilt || m_Read >= m_Entries.size() || NameOf(m_Entries[m_Read]) != name ||
            *m_Entries[m_Read].type != type) {
            m_Spoilt = true;
            return nullptr;
        }
        return &m_Entries[m_Read++];
    }

    std::vector<Entry> m_Entries;
    std::string m_Names;
    std::vector<std::byte> m_Bytes;
    std::vector<std::string> m_Strings;
    std::vector<nlohmann::json> m_Json;
    std::vector<ClonedRef> m_Refs;
    size_t m_Read = 0;
    bool m_Spoilt = false;
    bool m_Repeats = false;
};

}  // namespace engine
