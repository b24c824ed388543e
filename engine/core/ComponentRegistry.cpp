/*
 * Maps class names to factories and casts, filled by registrars and read by Find and Create.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

std::unordered_map<std::string, ComponentRegistry::Entry>& ComponentRegistry::Map() {
    // Built on first use, because registrars in other source files run during static
    // initialisation in no fixed order.
    static std::unordered_map<std::string, Entry> m;
    return m;
}

// Registering a name again replaces its entry.
void ComponentRegistry::Register(std::string_view name, Factory f, Cast c) { Map()[std::string(name)] = {f, c}; }

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    auto& m = Map();
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    const Entry* e = Find(name);
    if (!e || !e->create) return nullptr;
    return e->create();
}

}  // namespace engine
