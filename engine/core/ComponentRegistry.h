#pragma once
// Component classes by name, so templates, panels, skills, buffs and node views can be
// added by the class names written in data.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();
    using Cast = Component* (*)(Component*);
    struct Entry {
        Factory create;
        Cast cast;  // non-null when the component is of that class (or derived from it)
    };
    static void Register(std::string_view name, Factory f, Cast c);
    static const Entry* Find(std::string_view name);
    static std::unique_ptr<Component> Create(std::string_view name);

private:
    static std::unordered_map<std::string, Entry>& Map();
};

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(std::string_view name) {
        ComponentRegistry::Register(
            name, []() -> std::unique_ptr<Component> {
                if constexpr (std::is_abstract_v<T>) return nullptr;
                else return std::make_unique<T>();
            },
            [](Component* c) -> Component* { return dynamic_cast<T*>(c); });
    }
};

}  // namespace engine

#define VT_CAT2(a, b) a##b
#define VT_CAT(a, b) VT_CAT2(a, b)
// In the class's .cpp file: makes the class known by its name.
#define VT_REGISTER_COMPONENT(T) \
    static ::engine::ComponentRegistrar<T> VT_CAT(vt_registrar_, __LINE__){T::kTypeName};
