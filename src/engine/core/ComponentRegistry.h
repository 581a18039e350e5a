#pragma once
// Component types known by name (scene files, AddComponentByName) and the methods each type
// offers to be called by name (Invoke, SendMessage, animation events).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject*)>;
    using MethodFn = std::function<void(Component*, const MethodArg&)>;

    struct TypeEntry {
        std::string name;
        std::string baseName;
        const std::type_info* type = nullptr;  // the one C++ class that owns the name
        Factory factory;  // empty for abstract types and for bases known only through a derived type
        std::map<std::string, MethodFn, std::less<>> methods;
    };

    static ComponentRegistry& Get();

    // Makes T loadable by name. Its bases up to Component are registered with it, so a method
    // registered on any of them is found from T. A name another class holds already is
    // refused with an error naming both; registering the same class again changes nothing.
    template <class T>
    ComponentRegistry& Register() {
        Declare<T>(/*loadable=*/true);
        return *this;
    }

    // Method(&T::Name) with a signature void(), void(int), void(float), void(std::string)
    // or void(const std::string&).
    template <class T, class R, class... A>
    ComponentRegistry& Method(std::string_view name, R (T::*fn)(A...)) {
        TypeEntry* entry = Declare<T>(/*loadable=*/false);
        if (!entry) return *this;
        entry->methods[std::string(name)] = [fn](Component* c, const MethodArg& arg) {
            T* self = static_cast<T*>(c);
            if constexpr (sizeof...(A) == 0) {
                (void)arg;
                (self->*fn)();
            } else {
                using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
                if constexpr (std::is_same_v<Arg, int>)
                    (self->*fn)(arg.intValue);
                else if constexpr (std::is_same_v<Arg, float>)
                    (self->*fn)(arg.floatValue);
                else if constexpr (std::is_same_v<Arg, std::string>)
                    (self->*fn)(arg.stringValue);
                else
                    static_assert(sizeof(Arg) == 0, "unsupported method argument");
            }
        };
        return *this;
    }

    const TypeEntry* Find(std::string_view name) const;
    Component* Create(std::string_view name, GameObject* go) const;
    // Looks the method up on the component's type and then on its bases.
    const MethodFn* FindMethod(const Component* c, std::string_view method) const;
    std::vector<std::string> TypeNames() const;

private:
    template <class T>
    TypeEntry* Declare(bool loadable) {
        static_assert(DeclaresComponentType<T>,
                      "a component class needs LS_COMPONENT(Type, Base) in its body");
        using Base = typename T::Super;
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>,
                      "the base named in LS_COMPONENT must be a base class of the type");
        if constexpr (!std::is_same_v<Base, Component>) Declare<Base>(false);
        Factory factory;
        if constexpr (!std::is_abstract_v<T>)
            if (loadable) factory = [](GameObject* go) -> Component* { return CreateComponentFor<T>(go); };
        return Claim(T::StaticTypeName(), Base::StaticTypeName(), typeid(T), std::move(factory));
    }
    // The entry for `name`, created for `type`; null (after an error) when another type owns it.
    TypeEntry* Claim(std::string_view name, std::string_view baseName, const std::type_info& type,
                     Factory factory);
    std::map<std::string, TypeEntry, std::less<>> m_Types;
};

}  // namespace engine
