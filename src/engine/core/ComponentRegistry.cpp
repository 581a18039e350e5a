/*
 * Keeps one table from component names to their type, base name, factory and methods, shared
 * through Get. Claim fills the entries, Create builds a component by name, and FindMethod searches
 * along the base names, so a method registered for a base also serves the types derived from it.
 */
#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Debug.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

namespace {

std::string ReadableName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

ComponentRegistry::TypeEntry* ComponentRegistry::Claim(std::string_view name, std::string_view baseName,
                                                       const std::type_info& type, Factory factory) {
    // A class may claim its name again and gets the existing entry; a different class under the
    // same name gets null.
    auto it = m_Types.find(name);
    if (it == m_Types.end()) {
        it = m_Types.emplace(std::string(name), TypeEntry{}).first;
        it->second.name = std::string(name);
        it->second.baseName = std::string(baseName);
        it->second.type = &type;
    } else if (*it->second.type != type) {
        Debug::LogErrorFormat(
            "ComponentRegistry: two classes claim the component name '{}': {} and {}; {} is refused", name,
            ReadableName(*it->second.type), ReadableName(type), ReadableName(type));
        return nullptr;
    }
    // The first factory stays; an entry claimed without one can receive it from a later claim.
    if (factory && !it->second.factory) it->second.factory = std::move(factory);
    return &it->second;
}

const ComponentRegistry::TypeEntry* ComponentRegistry::Find(std::string_view name) const {
    auto it = m_Types.find(name);
    return it == m_Types.end() ? nullptr : &it->second;
}

Component* ComponentRegistry::Create(std::string_view name, GameObject* go) const {
    const TypeEntry* e = Find(name);
    if (!e || !e->factory) return nullptr;
    return e->factory(go);
}

const ComponentRegistry::MethodFn* ComponentRegistry::FindMethod(const Component* c,
                                                                 std::string_view method) const {
    std::string_view type = c->TypeName();
    // The walk ends at an empty base name, an unregistered type or a type that is its own base.
    // The limit of 64 steps stops longer cycles, such as A to B and back to A.
    for (int guard = 0; guard < 64 && !type.empty(); ++guard) {
        const TypeEntry* e = Find(type);
        if (!e) return nullptr;
        auto it = e->methods.find(method);
        if (it != e->methods.end()) return &it->second;
        if (e->baseName == e->name) return nullptr;
        type = e->baseName;
    }
    return nullptr;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (auto& [n, e] : m_Types)
        if (e.factory) out.push_back(n);
    return out;
}

}  // namespace engine
