#pragma once
// Stand-in until the framework's bus lands: registration order, dispatch over the list as
// it stood, removal by observer, handlers of destroyed observers never called.
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/EventCallback.h"

class EventMgr {
public:
    static void AddEventListener(std::string_view type, const engine::Object* observer, EventCallback callback,
                                 int priority = 1);
    static void RemoveDialogAllEvent(const engine::Object* observer);
    static void DispachEvent(std::string_view type, const EventArg& data = {});
    static int HandlerCount(std::string_view type, const engine::Object* observer);
    static void ResetForTests();
};
