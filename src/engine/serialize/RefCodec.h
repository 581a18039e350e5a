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

    static bool ReadField(const nlohmann::json& j, Ref<T>& ref, SerializeContext& ctx, std::string_view field,
                          std::string& err) {
        if (j.is_null()) {
            ref.Reset();
            return true;
        }
        if (!j.is_string() && !j.is_object())
            return err = "expected a reference (path string, object or null)", false;
        Ref<T>* slot = &ref;
        ctx.DeferReference(
            j, field,
            [slot](Object* target, GameObject* go) -> bool {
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
            },
            kAsset,
            [](const std::string& path) -> Object* {
                if constexpr (kAsset)
                    return Resources::Load<T>(path);
                else
                    return Resources::Load<GameObject>(path);
            });
        return true;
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
