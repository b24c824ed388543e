/*
 * Resolves host classes by name from a registry and makes checked calls on their objects.
 * FindClass installs the simulated host before its first search, CallStaticObjectMethod fetches an
 * instance, and both instance calls run through Call(), which turns a failure into a log line and
 * a false result.
 */
#include "framework/host/HostJni.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/StaticResets.h"
#include "framework/host/SimulatedHost.h"

namespace {

std::map<std::string, std::shared_ptr<HostClass>, std::less<>>& Classes() {
    // Built on first use, so DefineClass also works during static initialisation; std::less<> lets
    // find() take a string_view without making a string.
    static std::map<std::string, std::shared_ptr<HostClass>, std::less<>> m;
    return m;
}
bool g_hostInstalled = false;

void EnsureHost() {
    if (g_hostInstalled) return;
    // Set before Install(), so a look-up made while installing does not start it a second time.
    g_hostInstalled = true;
    SimulatedHost::Install();
}

bool Call(HostObject* obj, std::string_view method, std::initializer_list<HostArg> args, bool& result) {
    result = false;
    std::span<const HostArg> a(args.begin(), args.size());
    if (!obj) {
        engine::Debug::LogError("HostJni: " + std::string(method) + " called without a host object");
        return false;
    }
    if (!obj->Call(method, a, result)) {
        engine::Debug::LogError("HostJni: no host method " + std::string(method) + "(" + HostSignature(a) + ")");
        result = false;
        return false;
    }
    return true;
}

}  // namespace

std::string HostSignature(std::span<const HostArg> args) {
    std::string s;
    // One letter per argument, in order: an int, a text and a bool give "ISZ".
    for (const HostArg& a : args) s += std::holds_alternative<int>(a) ? 'I' : std::holds_alternative<bool>(a) ? 'Z' : 'S';
    return s;
}

std::shared_ptr<HostClass> HostJni::FindClass(std::string_view name) {
    EnsureHost();
    auto it = Classes().find(name);
    if (it == Classes().end()) {
        engine::Debug::LogError("HostJni: no host class " + std::string(name));
        return nullptr;
    }
    return it->second;
}

std::shared_ptr<HostObject> HostJni::CallStaticObjectMethod(const HostClass* cls, std::string_view method) {
    if (!cls) {
        engine::Debug::LogError("HostJni: " + std::string(method) + " called without a host class");
        return nullptr;
    }
    if (method != "GetInstance") {
        engine::Debug::LogError("HostJni: no static method " + std::string(method) + " on " + cls->name());
        return nullptr;
    }
    auto obj = cls->GetInstance();
    if (!obj) engine::Debug::LogError("HostJni: " + cls->name() + ".GetInstance gave no object");
    return obj;
}

void HostJni::CallVoidMethod(HostObject* obj, std::string_view method, std::initializer_list<HostArg> args) {
    bool ignored;
    Call(obj, method, args, ignored);
}

bool HostJni::CallBooleanMethod(HostObject* obj, std::string_view method, std::initializer_list<HostArg> args) {
    bool result;
    // Call() sets result before anything else, so it is never read uninitialised.
    return Call(obj, method, args, result) && result;
}

void HostJni::DefineClass(std::string name, HostClass::GetInstanceFn getInstance) {
    // name is copied here because the next line moves it into the key. Holders of a replaced class
    // keep the old one alive through their shared_ptr.
    auto cls = std::make_shared<HostClass>(name, std::move(getInstance));
    Classes()[std::move(name)] = std::move(cls);
}

void HostJni::ResetForTests() {
    // Bridges already made keep the class and object they hold; only new look-ups start over.
    Classes().clear();
    g_hostInstalled = false;
}

VT_STATIC_RESET(&HostJni::ResetForTests);
