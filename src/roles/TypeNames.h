#pragma once
// The run-time class name of an object without its namespace ("ActionStateIdle"), for logs
// and inspection fields that show which state a character is in.
#include <string>
#include <typeinfo>

namespace game {

std::string ClassName(const std::type_info& type);

template <class T>
std::string ClassNameOf(const T& object) {
    return ClassName(typeid(object));
}

}  // namespace game
