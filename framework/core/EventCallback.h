#pragma once
// Stand-in until the framework's bus lands: the argument of an event, a small subset.
#include <functional>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class EventArg {
public:
    EventArg() = default;
    EventArg(int v) : v_(v) {}
    EventArg(const engine::Object* o) : v_(engine::Ref<engine::Object>(o)) {}
    bool IsNone() const { return v_.index() == 0; }
    int AsInt(int def = 0) const {
        const int* p = std::get_if<int>(&v_);
        return p ? *p : def;
    }
    engine::Object* AsObject() const {
        const auto* p = std::get_if<engine::Ref<engine::Object>>(&v_);
        return p ? p->get() : nullptr;
    }
    engine::GameObject* AsGameObject() const { return dynamic_cast<engine::GameObject*>(AsObject()); }

private:
    std::variant<std::monostate, int, engine::Ref<engine::Object>> v_;
};

using EventCallback = std::function<void(const EventArg&)>;
