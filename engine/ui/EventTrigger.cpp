/*
 * Finds or creates the entry for an event type when a listener is added, and passes each fired
 * event to the entries of its type.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(EventTrigger)

void EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    for (auto& e : triggers)
        if (e.eventID == type) {
            e.callback.AddListener(std::move(fn));
            return;
        }
    // The loop moves fn only on the path that returns, so it is still intact here.
    triggers.push_back({type, {}});
    triggers.back().callback.AddListener(std::move(fn));
}

void EventTrigger::Fire(EventTriggerType t, PointerEventData& e) {
    // By index: a listener may add entries.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == t) triggers[i].callback.Invoke(e);
}

}  // namespace engine
