#pragma once
// References in files: a path from the file's root for objects and components of the same
// file ("Body/Arm"; "." is a template's root), a resource path for assets, or
// {"resource": "Path"} for a template referenced from a component. null is none.
#include "engine/core/GameObject.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool kAsset = std::is_base_of_v<Asset, T>;

    // Sets the reference once its target is known: false when the target does not fit.
    static std::function<bool(Object*, GameObject*)> Assigner(Ref<T>* slot) {
        return [slot](Object* target, GameObject* go) -> bool {
            if (target) {
                if (auto* t = dynamic_cast<T*>(target)) {
                    slot->Reset(t);
                    return true;
                }
                // A template (GameObject) referenced where a component is wanted.
                if (auto* g = dynamic_cast<GameObject*>(target)) go = g;
            }
            if (!go) return false;
            if constexpr (std::is_same_v<T, GameObject>) {
                slot->Reset(go);
                return true;
            } else if constexpr (std::is_base_of_v<Component, T> || std::is_polymorphic_v<T>) {
                if constexpr (kAsset) {
                    return false;
                } else {
                    T* c = go->GetComponent<T>();
                    slot->Reset(c);
                    return c != nullptr;
                }
            } else {
                return false;
            }
        };
    }
    static std::function<Object*(const std::string&)> Loader() {
        return [](const std::string& path) -> Object* {
            if constexpr (kAsset)
                return Resources::Load<T>(path);
            else
                return Resources::Load<GameObject>(path);
        };
    }

    static bool ReadField(const nlohmann::json& j, Ref<T>& ref, SerializeContext& ctx, std::string_view field,
                          std::string& err) {
        if (j.is_null()) {
            ref.Reset();
            return true;
        }
        if (!j.is_string() && !j.is_object())
            return err = "expected a reference (path string, object or null)", false;
        ctx.DeferReference(j, field, Assigner(&ref), kAsset, Loader());
        return true;
    }
    // A clone's tape: the reference as the clone keeps it, set once the whole clone exists.
    static ClonedRef Spell(const Ref<T>& ref, SerializeContext& ctx) {
        T* t = ref.get();
        if (!t) return {};
        if constexpr (std::is_base_of_v<Object, T>)
            return ctx.WriteClonedReference(t);
        else
            return ctx.WriteClonedReference(dynamic_cast<const Object*>(t));
    }
    static void ReadCloned(const ClonedRef& r, Ref<T>& ref, SerializeContext& ctx, std::string_view field) {
        if (r.kind == ClonedRef::Kind::None)
            ref.Reset();
        else
            ctx.DeferClonedReference(r, field, Assigner(&ref), Loader());
    }
    static void TapeWrite(FieldTape& tape, std::string_view name, const Ref<T>& ref, SerializeContext& ctx) {
        tape.PutRef(name, typeid(Ref<T>), Spell(ref, ctx));
    }
    static void TapeRead(FieldTape& tape, std::string_view name, Ref<T>& ref, SerializeContext& ctx) {
        if (const ClonedRef* r = tape.TakeRef(name, typeid(Ref<T>))) ReadCloned(*r, ref, ctx, name);
    }
    static bool Read(const nlohmann::json& j, Ref<T>& ref, SerializeContext& ctx, std::string& err) {
        return ReadField(j, ref, ctx, ctx.component, err);
    }
    static nlohmann::json Write(const Ref<T>& ref, SerializeContext& ctx) {
        T* t = ref.get();
        if (!t) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return ctx.WriteReference(t);
        else
            return ctx.WriteReference(dynamic_cast<const Object*>(t));
    }
};

}  // namespace engine
