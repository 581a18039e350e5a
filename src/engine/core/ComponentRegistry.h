#pragma once
// Component types known by name (scene files, AddComponentByName) and the methods each type
// offers to be called by name (Invoke, SendMessage, animation events).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject*)>;
    using MethodFn = std::function<void(Component*, const MethodArg&)>;

    struct TypeEntry {
        std::string name;
        std::string baseName;
        Factory factory;  // empty for abstract types
        std::map<std::string, MethodFn, std::less<>> methods;
    };

    static ComponentRegistry& Get();

    template <class T>
    ComponentRegistry& Register() {
        TypeEntry& e = Entry(T::StaticTypeName());
        e.baseName = T::Super::StaticTypeName();
        if constexpr (!std::is_abstract_v<T>) e.factory = [](GameObject* go) -> Component* { return CreateComponentFor<T>(go); };
        return *this;
    }

    // Method(&T::Name) with a signature void(), void(int), void(float), void(std::string)
    // or void(const std::string&).
    template <class T, class R, class... A>
    ComponentRegistry& Method(std::string_view name, R (T::*fn)(A...)) {
        Entry(T::StaticTypeName()).methods[std::string(name)] = [fn](Component* c, const MethodArg& arg) {
            T* self = static_cast<T*>(c);
            if constexpr (sizeof...(A) == 0) {
                (void)arg;
                (self->*fn)();
            } else {
                using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
                if constexpr (std::is_same_v<Arg, int>) (self->*fn)(arg.intValue);
                else if constexpr (std::is_same_v<Arg, float>) (self->*fn)(arg.floatValue);
                else if constexpr (std::is_same_v<Arg, std::string>) (self->*fn)(arg.stringValue);
                else static_assert(sizeof(Arg) == 0, "unsupported method argument");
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
    TypeEntry& Entry(std::string_view name);
    std::map<std::string, TypeEntry, std::less<>> m_Types;
};

}  // namespace engine
