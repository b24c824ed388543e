#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Component;

// One method reachable by name: delayed calls (no argument) and host messages (one text).
struct MethodEntry {
    std::string_view name;
    void (*fn)(Component&, std::string_view arg);
};

template <auto M>
void MethodThunk(Component& c, std::string_view arg);

template <class T>
struct MethodOwner;
template <class C, class R, class... A>
struct MethodOwner<R (C::*)(A...)> {
    using type = C;
};

template <auto M>
void MethodThunk(Component& c, std::string_view arg) {
    using C = typename MethodOwner<decltype(M)>::type;
    auto& self = static_cast<C&>(c);
    if constexpr (std::is_invocable_v<decltype(M), C&>) {
        (void)arg;
        (self.*M)();
    } else {
        (self.*M)(std::string(arg));
    }
}

#define VT_METHOD(Class, Name) ::engine::MethodEntry{#Name, &::engine::MethodThunk<&Class::Name>}

// The trigger callbacks a class overrides, as bits: contacts are delivered only to classes
// that handle them.
enum TriggerCallback : uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4, kTriggerAll = 7 };

template <class Enter, class Stay, class Exit>
constexpr uint8_t TriggerCallbackBits() {
    using Base = void (Component::*)(Collider&);
    return uint8_t((std::is_same_v<Enter, Base> ? 0 : kTriggerEnter) | (std::is_same_v<Stay, Base> ? 0 : kTriggerStay) |
                   (std::is_same_v<Exit, Base> ? 0 : kTriggerExit));
}

// Declares the class name used by templates, AddComponent by name and GetComponent by name.
// A class derived from T without its own declaration counts as handling every callback.
#define VT_COMPONENT(T)                                                                         \
public:                                                                                         \
    static constexpr std::string_view kTypeName = #T;                                           \
    std::string_view TypeName() const override { return kTypeName; }                            \
    std::unique_ptr<::engine::Component> Clone() const override {                               \
        return std::make_unique<T>(*this);                                                      \
    }                                                                                           \
    uint8_t DeclaredTriggerCallbacks() const override {                                         \
        if (typeid(*this) != typeid(T)) return ::engine::kTriggerAll;                           \
        return ::engine::TriggerCallbackBits<decltype(&T::OnTriggerEnter), decltype(&T::OnTriggerStay), \
                                             decltype(&T::OnTriggerExit)>();                    \
    }

// For abstract bases: the name only (GetComponent by name finds derived kinds).
#define VT_ABSTRACT_COMPONENT(T) \
public:                          \
    static constexpr std::string_view kTypeName = #T;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    ~Component() override;

    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Serialised fields, read from templates and used when cloning.
    virtual void Fields(FieldVisitor&) {}
    // Methods callable by name (Invoke, host messages).
    virtual std::span<const MethodEntry> Methods() const { return {}; }
    bool CallMethod(std::string_view method, std::string_view arg = {});

    // Only behaviours have an enabled flag; other components count as enabled.
    virtual bool IsEnabledFlag() const { return true; }
    bool isActiveAndEnabled() const;

    // Lifecycle (called by the world).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    // Engine-internal components that have no per-frame work answer false.
    virtual bool WantsFrameCalls() const { return true; }
    // Which of OnTriggerEnter/Stay/Exit this component's class overrides (TriggerCallback
    // bits), asked once.
    uint8_t triggerCallbacks() const {
        if (triggerCallbacks_ == kTriggerUnknown) triggerCallbacks_ = DeclaredTriggerCallbacks();
        return triggerCallbacks_;
    }
    virtual uint8_t DeclaredTriggerCallbacks() const { return kTriggerAll; }

    // Lifecycle bookkeeping, owned by the world.
    bool awakened_ = false;
    bool started_ = false;
    bool enableCalled_ = false;   // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    size_t updateIndex_ = SIZE_MAX;

private:
    friend class GameObject;
    friend class TemplateBuilder;
    friend GameObject* CloneHierarchy(const GameObject*, bool);
    static constexpr uint8_t kTriggerUnknown = 0xFF;
    GameObject* gameObject_ = nullptr;
    mutable uint8_t triggerCallbacks_ = kTriggerUnknown;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    bool IsEnabledFlag() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine
