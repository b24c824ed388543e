#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "framework/core/EventCallback.h"

// One registration on the bus.
struct EventHandler {
    int Priority = 1;
    EventCallback Callback;
    // The registering object, only used to find its registrations again.
    const void* Observer = nullptr;

    // Set when the observer is a scene object or component: the bus then drops the
    // registration as soon as that object is destroyed, and never calls it afterwards.
    bool tracksObject = false;
    engine::Ref<engine::Object> observerObject;
    // Taken off its list; a dispatch already running skips it.
    bool removed = false;

    bool ObserverGone() const { return tracksObject && !observerObject; }
};

// Orders handlers by priority: higher first. Equal priorities keep registration order (the
// bus inserts after the last handler of the same or higher priority), and every handler in
// the game passes 1, so in practice the order is the registration order.
struct EventHandlerCompairer {
    bool operator()(const EventHandler& a, const EventHandler& b) const { return a.Priority > b.Priority; }
};
