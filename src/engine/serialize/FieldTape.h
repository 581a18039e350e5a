#pragma once
// One component's field values in the order its VisitFields gives them, written from an
// original and read back into its clone. Values that a file would hold exactly (numbers, flags,
// enums, strings, vectors, colours) are kept as they are; the rest in their file form, so that
// a clone reads them exactly as it would read a file.
#include <cstddef>
#include <cstring>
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

class FieldTape {
public:
    template <class T>
    void PutExact(std::string_view name, const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
        Add(name, typeid(T), at);
    }
    void PutString(std::string_view name, const std::string& value) {
        Add(name, typeid(std::string), m_Strings.size());
        m_Strings.push_back(value);
    }
    void PutJson(std::string_view name, const std::type_info& type, nlohmann::json value) {
        Add(name, type, m_Json.size());
        m_Json.push_back(std::move(value));
    }

    // Reading back: the next value when it is this field of this type. Anything else spoils the
    // tape (the reader then takes the file form instead) and answers false from then on.
    template <class T>
    bool TakeExact(std::string_view name, T& value) {
        const Entry* e = Next(name, typeid(T));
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

    // Every value read back, in order, and nothing else asked for.
    bool readWhole() const { return !m_Spoilt && m_Read == m_Entries.size(); }
    // Writing met a field name twice: a file keeps the last value only, so must the clone.
    bool hasRepeats() const { return m_Repeats; }

private:
    struct Entry {
        std::string name;  // a copy: a field's name need not outlive the visit that gave it
        const std::type_info* type;
        size_t at;  // into m_Bytes, m_Strings or m_Json
    };
    void Add(std::string_view name, const std::type_info& type, size_t at) {
        for (const Entry& e : m_Entries)
            if (e.name == name) m_Repeats = true;
        m_Entries.push_back({std::string(name), &type, at});
    }
    const Entry* Next(std::string_view name, const std::type_info& type) {
        if (m_Spoilt || m_Read >= m_Entries.size() || m_Entries[m_Read].name != name ||
            *m_Entries[m_Read].type != type) {
            m_Spoilt = true;
            return nullptr;
        }
        return &m_Entries[m_Read++];
    }

    std::vector<Entry> m_Entries;
    std::vector<std::byte> m_Bytes;
    std::vector<std::string> m_Strings;
    std::vector<nlohmann::json> m_Json;
    size_t m_Read = 0;
    bool m_Spoilt = false;
    bool m_Repeats = false;
};

}  // namespace engine
