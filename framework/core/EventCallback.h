#pragma once
// What travels with an event: one boxed value. The raiser and the listener agree on its
// kind per event; a listener that asks for the wrong kind gets the default back, never a
// crash, so a mistake shows as a wrong value and not as a dead game.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class EventArg {
public:
    enum class Kind { None, Int, Float, Bool, String, Vector3, Vector3Array, Object };

    EventArg() = default;
    EventArg(std::nullptr_t) {}
    EventArg(int v) : v_(v) {}
    EventArg(float v) : v_(v) {}
    EventArg(double v) : v_(float(v)) {}
    EventArg(bool v) : v_(v) {}
    EventArg(std::string v) : v_(std::move(v)) {}
    EventArg(std::string_view v) : v_(std::string(v)) {}
    EventArg(const char* v) : v_(std::string(v ? v : "")) {}
    EventArg(const engine::Vector3& v) : v_(v) {}
    EventArg(std::vector<engine::Vector3> v) : v_(std::move(v)) {}
    // Scene objects and components travel as weak handles: a listener that looks at the
    // argument after the object is gone sees null.
    EventArg(const engine::Object* o) : v_(engine::Ref<engine::Object>(o)) {}
    template <class T>
    EventArg(const engine::Ref<T>& r) requires std::is_base_of_v<engine::Object, T>
        : v_(engine::Ref<engine::Object>(r.get())) {}
    // Any other pointer would silently turn into a bool.
    template <class T>
    EventArg(const T*) requires(!std::is_base_of_v<engine::Object, T> && !std::is_same_v<T, char>) = delete;

    Kind kind() const { return Kind(v_.index()); }
    bool IsNone() const { return kind() == Kind::None; }

    int AsInt(int def = 0) const { return Get<int>(def); }
    float AsFloat(float def = 0.0f) const { return Get<float>(def); }
    bool AsBool(bool def = false) const { return Get<bool>(def); }
    const std::string& AsString() const;
    engine::Vector3 AsVector3(engine::Vector3 def = engine::Vector3(0.0f)) const {
        return Get<engine::Vector3>(def);
    }
    const std::vector<engine::Vector3>& AsVector3Array() const;
    // The object behind the handle while it lives; null for any other kind.
    engine::Object* AsObject() const;
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(AsObject());
    }
    engine::GameObject* AsGameObject() const { return As<engine::GameObject>(); }

private:
    template <class T>
    T Get(T def) const {
        const T* p = std::get_if<T>(&v_);
        return p ? *p : def;
    }
    std::variant<std::monostate, int, float, bool, std::string, engine::Vector3, std::vector<engine::Vector3>,
                 engine::Ref<engine::Object>>
        v_;
};

// A handler: takes the event's argument, returns nothing.
using EventCallback = std::function<void(const EventArg&)>;
