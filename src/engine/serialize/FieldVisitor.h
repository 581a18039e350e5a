#pragma once
// Fields declared once per component:
//   void VisitFields(FieldVisitor& v) override { Base::VisitFields(v); v.Field("speed", speed); }
// The same declaration reads scene files, writes them, and clones objects.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/serialize/FieldTape.h"

namespace engine {

class GameObject;
class Asset;

// What a loader or cloner knows while fields are read or written.
class SerializeContext {
public:
    enum class Mode { File, Clone };
    virtual ~SerializeContext() = default;

    Mode mode = Mode::File;
    std::string file;        // for messages
    std::string objectPath;  // for messages
    std::string component;   // for messages

    // Logs "<file>: <object path>: <Component>.<field>: <problem>" as an error.
    void ReportField(std::string_view field, std::string_view problem);
    void ReportObject(std::string_view problem);
    int errorCount = 0;
    std::vector<std::string>* errorSink = nullptr;

    // Reading: a reference is resolved once the whole tree exists.
    virtual void DeferReference(const nlohmann::json& value, std::string_view field,
                                std::function<bool(Object* target, GameObject* go)> assign, bool wantsAsset,
                                std::function<Object*(const std::string&)> loadAsset) = 0;
    // Writing: how to spell a reference to this object.
    virtual nlohmann::json WriteReference(const Object* target) = 0;

    // Cloning: the same two without the spelling. Only a clone's tape carries these.
    virtual ClonedRef WriteClonedReference(const Object* target) = 0;
    virtual void DeferClonedReference(const ClonedRef& ref, std::string_view field,
                                      std::function<bool(Object* target, GameObject* go)> assign,
                                      std::function<Object*(const std::string&)> loadAsset) = 0;
};

class FieldVisitor {
public:
    enum class Mode { Read, Write };

    FieldVisitor(Mode mode, nlohmann::json& node, SerializeContext& ctx)
        : m_Mode(mode), m_Node(&node), m_Ctx(ctx) {}
    // A clone's visits: writing puts the fields on the tape, reading takes them back in order.
    FieldVisitor(Mode mode, FieldTape& tape, SerializeContext& ctx)
        : m_Mode(mode), m_Tape(&tape), m_Ctx(ctx) {}

    Mode mode() const { return m_Mode; }
    bool reading() const { return m_Mode == Mode::Read; }
    SerializeContext& context() { return m_Ctx; }
    // Reading: whether a field of this name was asked for and found in the node.
    bool visited(std::string_view key) const {
        for (std::string_view k : m_Found)
            if (k == key) return true;
        return false;
    }

    template <class T>
    void Field(std::string_view name, T& value);

private:
    template <class T>
    void TapeField(std::string_view name, T& value);
    template <class T>
    void ReadValue(std::string_view name, const nlohmann::json& j, T& value);

    Mode m_Mode;
    nlohmann::json* m_Node = nullptr;
    FieldTape* m_Tape = nullptr;
    SerializeContext& m_Ctx;
    // Views of the node's own keys: no copies of field names while a file or clone is read.
    std::vector<std::string_view> m_Found;
};

const char* JsonTypeName(const nlohmann::json& j);

// Converts one field value between C++ and JSON. Read answers false (after reporting) on a
// mismatch and leaves the value unchanged.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) {
    t.VisitFields(v);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static bool Read(const nlohmann::json& j, T& v, SerializeContext&, std::string& err) {
        if (!j.is_boolean()) return err = "expected a boolean", false;
        v = j.get<bool>();
        return true;
    }
    static nlohmann::json Write(const T& v, SerializeContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const nlohmann::json& j, T& v, SerializeContext&, std::string& err) {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            v = j.get<T>();
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (d == static_cast<double>(static_cast<long long>(d))) {
                v = static_cast<T>(d);
                return true;
            }
        }
        return err = "expected an integer", false;
    }
    static nlohmann::json Write(const T& v, SerializeContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const nlohmann::json& j, T& v, SerializeContext&, std::string& err) {
        if (!j.is_number()) return err = "expected a number", false;
        v = j.get<T>();
        return true;
    }
    static nlohmann::json Write(const T& v, SerializeContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const nlohmann::json& j, T& v, SerializeContext&, std::string& err) {
        if (!j.is_number_integer()) return err = "expected an integer (enum)", false;
        v = static_cast<T>(j.get<int>());
        return true;
    }
    static nlohmann::json Write(const T& v, SerializeContext&) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& v, SerializeContext&, std::string& err) {
        if (!j.is_string()) return err = "expected a string", false;
        v = j.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v, SerializeContext&) { return v; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, std::vector<T>& v, SerializeContext& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected an array", false;
        // References inside elements are assigned later: the elements must not move after this.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], out[i], ctx, err)) {
                err = "element " + std::to_string(i) + ": " + err;
                return false;
            }
        }
        v = std::move(out);  // moving keeps the buffer, so deferred element references stay valid
        return true;
    }
    static nlohmann::json Write(const std::vector<T>& v, SerializeContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }

    // A list of references goes on a clone's tape as references, read back as Read would.
    static void TapeWrite(FieldTape& tape, std::string_view name, const std::vector<T>& v,
                          SerializeContext& ctx) requires requires(const T& e, SerializeContext& c) {
        FieldCodec<T>::Spell(e, c);
    }
    {
        tape.PutRefList(name, typeid(std::vector<T>), v.size());
        for (const T& e : v) tape.AppendRef(FieldCodec<T>::Spell(e, ctx));
    }
    static void TapeRead(FieldTape& tape, std::string_view name, std::vector<T>& v,
                         SerializeContext& ctx) requires
        requires(const ClonedRef& r, T& e, SerializeContext& c) {
        FieldCodec<T>::ReadCloned(r, e, c, "");
    }
    {
        std::span<const ClonedRef> refs;
        if (!tape.TakeRefList(name, typeid(std::vector<T>), refs)) return;
        std::vector<T> out(refs.size());
        // Read names an element's messages by the component, and so does this.
        for (size_t i = 0; i < refs.size(); ++i)
            FieldCodec<T>::ReadCloned(refs[i], out[i], ctx, ctx.component);
        v = std::move(out);
    }
};

// Structs with their own VisitFields are JSON objects.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasVisitFields<T> && !std::is_base_of_v<Object, T>>> {
    static bool Read(const nlohmann::json& j, T& v, SerializeContext& ctx, std::string& err) {
        if (!j.is_object()) return err = "expected an object", false;
        // Reading never changes the node.
        FieldVisitor sub(FieldVisitor::Mode::Read, const_cast<nlohmann::json&>(j), ctx);
        v.VisitFields(sub);
        return true;
    }
    static nlohmann::json Write(const T& v, SerializeContext& ctx) {
        nlohmann::json o = nlohmann::json::object();
        FieldVisitor sub(FieldVisitor::Mode::Write, o, ctx);
        const_cast<T&>(v).VisitFields(sub);
        return o;
    }
};

template <class T>
void FieldVisitor::Field(std::string_view name, T& value) {
    if (m_Tape) return TapeField(name, value);
    if (m_Mode == Mode::Write) {
        (*m_Node)[std::string(name)] = FieldCodec<T>::Write(value, m_Ctx);
        return;
    }
    auto it = m_Node->find(name);
    if (it == m_Node->end()) return;
    m_Found.push_back(it.key());
    ReadValue(name, *it, value);
}

template <class T>
void FieldVisitor::ReadValue(std::string_view name, const nlohmann::json& j, T& value) {
    std::string err;
    if constexpr (requires { FieldCodec<T>::ReadField(j, value, m_Ctx, name, err); }) {
        if (!FieldCodec<T>::ReadField(j, value, m_Ctx, name, err)) m_Ctx.ReportField(name, err);
    } else {
        if (!FieldCodec<T>::Read(j, value, m_Ctx, err))
            m_Ctx.ReportField(name, err + ", got " + JsonTypeName(j));
    }
}

// A codec may keep its values on a clone's tape in a form of its own (TapeWrite / TapeRead), as
// long as the copy reads back what a trip through a file would give.
template <class T>
concept HasTapeForm = requires(FieldTape& tape, std::string_view name, T& value, SerializeContext& ctx) {
    FieldCodec<T>::TapeWrite(tape, name, value, ctx);
    FieldCodec<T>::TapeRead(tape, name, value, ctx);
};

template <class T>
void FieldVisitor::TapeField(std::string_view name, T& value) {
    if constexpr (HasTapeForm<T>) {
        if (m_Mode == Mode::Write)
            FieldCodec<T>::TapeWrite(*m_Tape, name, value, m_Ctx);
        else
            FieldCodec<T>::TapeRead(*m_Tape, name, value, m_Ctx);
        return;
    }
    if (m_Mode == Mode::Write) {
        if constexpr (kTapeKeepsExactly<T>)
            m_Tape->PutExact(name, value);
        else if constexpr (std::is_same_v<T, std::string>)
            m_Tape->PutString(name, value);
        else
            m_Tape->PutJson(name, typeid(T), FieldCodec<T>::Write(value, m_Ctx));
        return;
    }
    if constexpr (kTapeKeepsExactly<T>) {
        m_Tape->TakeExact(name, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        m_Tape->TakeString(name, value);
    } else if (const nlohmann::json* j = m_Tape->TakeJson(name, typeid(T))) {
        ReadValue(name, *j, value);
    }
}

}  // namespace engine

#include "engine/serialize/MathCodecs.h"
#include "engine/serialize/RefCodec.h"
