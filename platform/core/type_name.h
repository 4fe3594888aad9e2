#pragma once
#include <string>
#include <typeinfo>

namespace engine {

/// The readable name of a type ("StartMenuManager", "engine::Camera").
std::string demangledName(const std::type_info& type);

template <class T>
std::string typeName(const T& value) {
    return demangledName(typeid(value));
}

} // namespace engine
