/*
 * Specialises FieldCodec for the math types, so that FieldVisitor::Field can read and write them
 * as JSON. Each Read parses into locals and assigns its target last, so a mismatch leaves the
 * field unchanged and the reason in `err` for the visitor to report. On a clone's tape the vectors
 * and colours skip these codecs and travel as raw bytes, a rotation uses its own TapeWrite and
 * TapeRead, and the other types here go through Write and Read.
 */
#pragma once
// JSON forms of the math types: vectors as arrays, rotations as Euler degrees, colours as
// arrays or "#RRGGBB[AA]", curves as key lists.
#include "engine/core/ProjectSettings.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {
namespace detail {
// Needs room for n floats in `out` and accepts no other length: [1, 2, 3] for a Vector2 is an
// error, not cut short. A non-number midway leaves the earlier floats already written, so callers
// pass a local buffer rather than the field itself.
inline bool ReadFloats(const nlohmann::json& j, float* out, size_t n, std::string& err) {
    if (!j.is_array() || j.size() != n)
        return err = "expected an array of " + std::to_string(n) + " numbers", false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return err = "expected an array of " + std::to_string(n) + " numbers", false;
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static bool Read(const nlohmann::json& j, Vector2& v, SerializeContext&, std::string& err) {
        float f[2];
        if (!detail::ReadFloats(j, f, 2, err)) return false;
        v = Vector2{f[0], f[1]};
        return true;
    }
    static nlohmann::json Write(const Vector2& v, SerializeContext&) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(const nlohmann::json& j, Vector3& v, SerializeContext&, std::string& err) {
        float f[3];
        if (!detail::ReadFloats(j, f, 3, err)) return false;
        v = Vector3{f[0], f[1], f[2]};
        return true;
    }
    static nlohmann::json Write(const Vector3& v, SerializeContext&) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Vector4> {
    static bool Read(const nlohmann::json& j, Vector4& v, SerializeContext&, std::string& err) {
        float f[4];
        if (!detail::ReadFloats(j, f, 4, err)) return false;
        v = Vector4{f[0], f[1], f[2], f[3]};
        return true;
    }
    static nlohmann::json Write(const Vector4& v, SerializeContext&) { return {v.x, v.y, v.z, v.w}; }
};

// Euler degrees [x, y, z]; [x, y, z, w] is read as a quaternion.
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const nlohmann::json& j, Quaternion& q, SerializeContext&, std::string& err) {
        float f[4];
        // The length picks the form: [0, 90, 0] is angles, while four numbers are x, y, z, w,
        // normalised because typed values are seldom of unit length; [0, 0, 0, 2] becomes [0, 0,
        // 0, 1].
        if (j.is_array() && j.size() == 4) {
            if (!detail::ReadFloats(j, f, 4, err)) return false;
            q = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
            return true;
        }
        if (!detail::ReadFloats(j, f, 3, err)) return err = "expected Euler angles [x, y, z]", false;
        q = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    // A rotation read from four numbers is written back as three angles.
    static nlohmann::json Write(const Quaternion& q, SerializeContext& ctx) {
        return FieldCodec<Vector3>::Write(q.eulerAngles(), ctx);
    }
    // A clone keeps the angles a file would hold (floats survive the file exactly), so it turns
    // out as a saved and loaded object would.
    static void TapeWrite(FieldTape& tape, std::string_view name, const Quaternion& q, SerializeContext&) {
        // The bytes are a Vector3 but the entry is tagged Quaternion, the field's own type.
        // TapeRead must pass the same tag, since a type that differs spoils the tape for every
        // later field.
        tape.PutExact(name, q.eulerAngles(), typeid(Quaternion));
    }
    static void TapeRead(FieldTape& tape, std::string_view name, Quaternion& q, SerializeContext&) {
        Vector3 e;
        if (tape.TakeExact(name, e, typeid(Quaternion))) q = Quaternion::Euler(e.x, e.y, e.z);
    }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& c, SerializeContext&, std::string& err) {
        if (j.is_string()) {
            bool ok = false;
            Color parsed = Color::FromHex(j.get<std::string>(), ok);
            if (!ok) return err = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"", false;
            c = parsed;
            return true;
        }
        // Alpha starts at 1 and a three-number read never touches it, so [1, 0.5, 0] gives an
        // opaque (1, 0.5, 0, 1).
        float f[4] = {0, 0, 0, 1};
        if (j.is_array() && j.size() == 3) {
            if (!detail::ReadFloats(j, f, 3, err)) return false;
        } else if (!detail::ReadFloats(j, f, 4, err)) {
            // Replaces the message from ReadFloats, which would ask for four numbers and hide the
            // other accepted forms.
            return err = "expected a colour [r, g, b(, a)] or \"#RRGGBB\"", false;
        }
        c = Color{f[0], f[1], f[2], f[3]};
        return true;
    }
    // The output has four numbers even if the file held a hex string or left alpha out.
    static nlohmann::json Write(const Color& c, SerializeContext&) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldCodec<Rect> {
    static bool Read(const nlohmann::json& j, Rect& r, SerializeContext&, std::string& err) {
        float f[4];
        if (!detail::ReadFloats(j, f, 4, err)) return false;
        r = Rect{f[0], f[1], f[2], f[3]};
        return true;
    }
    static nlohmann::json Write(const Rect& r, SerializeContext&) { return {r.x, r.y, r.width, r.height}; }
};

template <>
struct FieldCodec<Bounds> {
    static bool Read(const nlohmann::json& j, Bounds& b, SerializeContext& ctx, std::string& err) {
        if (!j.is_object() || !j.contains("center") || !j.contains("size"))
            return err = "expected {\"center\": [..], \"size\": [..]}", false;
        Vector3 c, s;
        // The second read runs only if the first succeeds, so `err` describes the first bad
        // vector.
        if (!FieldCodec<Vector3>::Read(j["center"], c, ctx, err) ||
            !FieldCodec<Vector3>::Read(j["size"], s, ctx, err))
            return false;
        b = Bounds(c, s);
        return true;
    }
    static nlohmann::json Write(const Bounds& b, SerializeContext& ctx) {
        return {{"center", FieldCodec<Vector3>::Write(b.center, ctx)},
                {"size", FieldCodec<Vector3>::Write(b.size(), ctx)}};
    }
};

// {"keys": [[time, value, inTangent, outTangent], ...], "pre": 0, "post": 0}
template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(const nlohmann::json& j, AnimationCurve& c, SerializeContext&, std::string& err) {
        // A bare key list is accepted too: `keys` then stays on j itself, and both wrap modes keep
        // the defaults of a new curve.
        const nlohmann::json* keys = &j;
        AnimationCurve out;
        if (j.is_object()) {
            if (!j.contains("keys")) return err = "expected {\"keys\": [[t, v, in, out], ...]}", false;
            keys = &j["keys"];
            // A wrap mode that is missing or not an integer is passed over without a report,
            // unlike a bad key, which fails the whole curve.
            if (j.contains("pre") && j["pre"].is_number_integer())
                out.preWrapMode = static_cast<WrapMode>(j["pre"].get<int>());
            if (j.contains("post") && j["post"].is_number_integer())
                out.postWrapMode = static_cast<WrapMode>(j["post"].get<int>());
        }
        if (!keys->is_array()) return err = "expected a key list", false;
        for (auto& k : *keys) {
            float f[4] = {0, 0, 0, 0};
            // A short key [0.5, 1] means time 0.5 and value 1, with both tangents left at 0.
            if (k.is_array() && k.size() == 2) {
                if (!detail::ReadFloats(k, f, 2, err)) return false;
            } else if (!detail::ReadFloats(k, f, 4, err)) {
                return err = "expected keys [time, value(, inTangent, outTangent)]", false;
            }
            out.AddKey(Keyframe{f[0], f[1], f[2], f[3]});
        }
        c = std::move(out);
        return true;
    }
    static nlohmann::json Write(const AnimationCurve& c, SerializeContext&) {
        nlohmann::json keys = nlohmann::json::array();
        for (auto& k : c.keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
        // nlohmann::json makes an object of a braced list when every element is a pair that starts
        // with a string; otherwise it would be an array.
        return {{"keys", keys},
                {"pre", static_cast<int>(c.preWrapMode)},
                {"post", static_cast<int>(c.postWrapMode)}};
    }
};

// A mask as an integer or as a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static bool Read(const nlohmann::json& j, LayerMask& m, SerializeContext&, std::string& err) {
        if (j.is_number_integer()) {
            m.value = j.get<int>();
            return true;
        }
        if (!j.is_array()) return err = "expected a layer mask (integer or list of layer names)", false;
        int value = 0;
        for (auto& n : j) {
            if (!n.is_string()) return err = "expected layer names", false;
            int layer = LayerMask::NameToLayer(n.get<std::string>());
            // One unknown name rejects the whole mask, and the check must come before the shift,
            // which is undefined for a negative count.
            if (layer < 0) return err = "unknown layer '" + n.get<std::string>() + "'", false;
            // Each layer sets its own bit: layers 0 and 3 give 1 | 8 = 9. A repeated name changes
            // nothing, and an empty list gives 0.
            value |= 1 << layer;
        }
        m.value = value;
        return true;
    }
    // A mask read from names is written back as its integer.
    static nlohmann::json Write(const LayerMask& m, SerializeContext&) { return m.value; }
};

}  // namespace engine
