#pragma once
// The game's way to the host: find a class by its fully qualified name, call its static
// "GetInstance", call methods on what that returns. On the phone these are JNI calls; on
// the desktop the classes are those of the simulated host, which installs itself the first
// time a class is looked for. Main thread only.
//
// A call that cannot be made (no class, no object, no such method) is logged and does
// nothing; a bool call then answers false.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "framework/host/HostClass.h"
#include "framework/host/HostObject.h"

class HostJni {
public:
    // The class of that name, or null (and a log line).
    static std::shared_ptr<HostClass> FindClass(std::string_view name);
    // A static method returning an object; host classes offer only "GetInstance".
    static std::shared_ptr<HostObject> CallStaticObjectMethod(const HostClass* cls, std::string_view method);
    static void CallVoidMethod(HostObject* obj, std::string_view method, std::initializer_list<HostArg> args = {});
    static bool CallBooleanMethod(HostObject* obj, std::string_view method,
                                  std::initializer_list<HostArg> args = {});

    // The host side: makes a class findable by name (replacing one of the same name).
    static void DefineClass(std::string name, HostClass::GetInstanceFn getInstance);
    // Forgets every class; the simulated host installs itself again on the next look-up.
    static void ResetForTests();
};
