#pragma once
// The game's publish-and-subscribe bus: per event name a list of handlers, called at once
// and in registration order when the event is raised. Main thread only.
//
// Rules the game relies on:
// - handlers of one event run in the order they were registered;
// - a dispatch works on the list as it stood when it began: a handler removed meanwhile (by
//   its own callback or another's) is skipped, a handler added meanwhile waits for the next
//   dispatch; a nested dispatch (a callback raising an event) runs to its end first;
// - when the observer is a scene object or component (the usual `this`), its handlers go
//   away with it: a destroyed listener is never called, whether or not it removed itself.
//   Other observers (plain objects) stay registered until they remove themselves.
// Errors thrown by a callback are not caught here.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/EventCallback.h"
#include "framework/core/EventHandler.h"

class EventMgr {
public:
    // Appends a handler under `type`; no duplicate check. Every registration in the game
    // passes priority 1.
    static void AddEventListener(std::string_view type, const engine::Object* observer,
                                 EventCallback callback, int priority = 1);
    static void AddEventListener(std::string_view type, const void* observer, EventCallback callback,
                                 int priority = 1);
    // Removes the first handler of `type` (in call order) registered by that very observer.
    static void RemoveEventListener(std::string_view type, const engine::Object* observer);
    static void RemoveEventListener(std::string_view type, const void* observer);
    // Removes every handler of that observer under every name.
    static void RemoveDialogAllEvent(const engine::Object* observer);
    static void RemoveDialogAllEvent(const void* observer);
    // Calls every handler of `type` with `data`. An event nobody listens to does nothing.
    static void DispachEvent(std::string_view type, const EventArg& data = {});

    // Live handlers under `type` (of one observer, when given).
    static int HandlerCount(std::string_view type);
    static int HandlerCount(std::string_view type, const void* observer);
    static int HandlerCount(std::string_view type, const engine::Object* observer);

    // Empties the bus. The game never does; test cases start from an empty bus.
    static void ResetForTests();

private:
    using HandlerPtr = std::shared_ptr<EventHandler>;
    using List = std::vector<HandlerPtr>;
    static EventMgr& Get();
    void Add(std::string_view type, const void* observer, const engine::Object* obj, EventCallback cb,
             int priority);
    void Remove(std::string_view type, const void* observer);
    void RemoveAll(const void* observer);
    void Dispatch(std::string_view type, const EventArg& data);
    int Count(std::string_view type, const void* observer, bool any);
    static void Purge(List& list);
    static void Take(List& list, List::iterator it);

    std::map<std::string, List, std::less<>> dicHandler;
    EventHandlerCompairer compairer;
    // Snapshots of running dispatches, one per nesting depth; kept so dispatching allocates
    // nothing once warm.
    std::deque<List> snapshots_;
    size_t depth_ = 0;
};
