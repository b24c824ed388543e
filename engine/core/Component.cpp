/*
 * Links components to their object and the world, and turns changes of the enabled flag into
 * lifecycle calls. Without an object, the lookups give null, an empty tag or false.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::Component(const Component& o) : Object(o) {}

Component::~Component() { World::Get().RemoveComponent(this); }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
    return gameObject_ && !destroying_ && IsEnabledFlag() && gameObject_->activeInHierarchy();
}

bool Component::CallMethod(std::string_view method, std::string_view arg) {
    for (const MethodEntry& m : Methods()) {
        if (m.name == method) {
            m.fn(*this, arg);
            return true;
        }
    }
    return false;
}

void Behaviour::set_enabled(bool e) {
    if (enabled_ == e) return;
    // Stored before the checks below, so a change on a prototype, un-awakened or inactive
    // component is still recorded, just without callbacks.
    enabled_ = e;
    GameObject* go = gameObject();
    if (!go || go->isPrototype() || !awakened_ || destroying_) return;
    if (!go->activeInHierarchy()) return;
    if (e) {
        // enableCalled_ pairs the callbacks: OnDisable runs only after an OnEnable.
        if (!enableCalled_) {
            enableCalled_ = true;
            OnEnable();
        }
        if (!started_) World::Get().ScheduleStart(this);
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}


}  // namespace engine
