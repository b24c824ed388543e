/*
 * Holds process-wide settings as statics, passes log messages to listeners and sends pause and
 * quit to components. The Debug functions end in Emit, which can run on several threads: it prints
 * when echo is on, copies the listener list under g_listenerLock, then calls the copy with
 * g_callLock held shared. g_inEmit keeps a listener that logs from starting a second round. Pause
 * and quit walk the world's objects and take no lock here.
 */
#include "engine/core/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

std::string Application::dataPath_;
std::string Application::assetsPath_;
std::string Application::appDataPath_;
int Application::platform_ = RuntimePlatform::Android;
int Application::targetFrameRate_ = -1;
bool Application::headless_ = true;
bool Application::echo_ = false;
bool Application::quitRequested_ = false;
std::vector<std::string> Application::openedUrls_;
int Screen::width_ = 540;
int Screen::height_ = 960;

namespace {
struct Listener {
    int id;
    Application::LogCallback cb;
};
std::vector<Listener>& Listeners() {
    static std::vector<Listener> l;
    return l;
}
int g_nextListener = 1;
// The save thread logs too: the list is guarded, and the re-entry guard is per thread.
std::mutex g_listenerLock;
// Held shared while listeners run (on any thread), so a removal can wait for calls in flight:
// once RemoveLogListener returns, its listener is never called again.
std::shared_mutex g_callLock;
thread_local bool g_inEmit = false;
}  // namespace

void Application::set_persistentDataPath(std::string p) { dataPath_ = std::move(p); }

const std::string& Application::assetsPath() {
    // Looked up on first use and kept: VT_ASSETS wins over the folder in the source tree. Setting
    // an empty path makes the next call look again.
    if (assetsPath_.empty()) {
        if (const char* env = std::getenv("VT_ASSETS")) assetsPath_ = env;
        else assetsPath_ = std::string(VT_SOURCE_DIR) + "/assets";
    }
    return assetsPath_;
}
void Application::set_assetsPath(std::string p) { assetsPath_ = std::move(p); }

std::string Application::systemInfo() {
    // Zeroed first, so the fields read as empty strings if uname fails.
    struct utsname u {};
    uname(&u);
    std::string s;
    s += "deviceModel:Desktop ";
    s += u.machine;
    s += "\noperatingSystem:";
    s += u.sysname;
    s += " ";
    s += u.release;
    s += "\nprocessorCount:" + std::to_string(std::thread::hardware_concurrency());
    s += "\nscreen:" + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height());
    return s;
}

void Application::OpenURL(const std::string& url) {
    // Only records and logs the address; no browser is started.
    openedUrls_.push_back(url);
    Debug::Log("OpenURL: " + url);
}

int Application::AddLogListener(LogCallback cb) {
    std::lock_guard<std::mutex> lock(g_listenerLock);
    int id = g_nextListener++;
    Listeners().push_back({id, std::move(cb)});
    return id;
}

void Application::RemoveLogListener(int id) {
    {
        // This lock ends with its block, before the wait below. A running listener may need it to
        // add or remove another, and holding it while waiting would leave both threads stuck.
        std::lock_guard<std::mutex> lock(g_listenerLock);
        auto& l = Listeners();
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it->id == id) {
                l.erase(it);
                break;
            }
    }
    // Wait out calls other threads are making with an older copy of the list. A removal from
    // inside a listener (this thread is emitting) cannot wait for itself.
    if (!g_inEmit) std::unique_lock<std::shared_mutex> wait(g_callLock);
}

void Application::Emit(LogType type, const std::string& text, const std::string& stack) {
    // Comes before the re-entry check, so messages logged from inside a listener are still
    // printed.
    if (echo_) {
        const char* kind = type == LogType::Error || type == LogType::Exception ? "E"
                           : type == LogType::Warning                           ? "W"
                                                                                : "I";
        std::fprintf(stderr, "[%s] %s\n", kind, text.c_str());
    }
    // A listener that logs from inside its callback does not reach the listeners again.
    if (g_inEmit) return;
    g_inEmit = true;
    // Clears the flag on each way out, also when a listener throws; left set, it would keep this
    // thread's later messages from the listeners.
    struct Leave {
        ~Leave() { g_inEmit = false; }
    } leave;
    std::vector<Listener> copy;
    {
        std::lock_guard<std::mutex> lock(g_listenerLock);
        // Calling from a copy lets a listener add or remove listeners without breaking the loop or
        // blocking on the lock; one added now starts with a later message.
        copy = Listeners();
    }
    std::shared_lock<std::shared_mutex> calling(g_callLock);
    for (auto& l : copy) l.cb(text, stack, type);
}

void Application::RaisePause(bool paused) {
    auto objs = World::Get().allObjects();
    for (GameObject* go : objs) {
        if (!Object::Resolve(go->slot(), go->generation())) continue;
        // Goes by index and reads the size each time, since a callback may add components and move
        // the vector's storage; one appended during the loop is still looked at.
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c->awakened_ && !c->destroying_) c->OnApplicationPause(paused);
        }
    }
}

void Application::RaiseQuit() {
    auto objs = World::Get().allObjects();
    for (GameObject* go : objs) {
        if (!Object::Resolve(go->slot(), go->generation())) continue;
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            // Only the handlers are called: quitRequested_ is not set here, and a second RaiseQuit
            // would run them again.
            if (c->awakened_ && !c->destroying_) c->OnApplicationQuit();
        }
    }
}

void Application::ResetForTests() {
    // Listeners, paths, platform and the headless flag are kept across test cases.
    quitRequested_ = false;
    openedUrls_.clear();
    targetFrameRate_ = -1;
}

namespace Debug {
void Log(std::string_view msg) { Application::Emit(LogType::Log, std::string(msg)); }
void LogWarning(std::string_view msg) { Application::Emit(LogType::Warning, std::string(msg)); }
void LogError(std::string_view msg) { Application::Emit(LogType::Error, std::string(msg)); }
void LogException(const std::exception& e) {
    Application::Emit(LogType::Exception, std::string(typeid(e).name()) + ": " + e.what(), "(no stack on this platform)");
}
void LogException(std::string_view what, std::string_view stack) {
    Application::Emit(LogType::Exception, std::string(what), std::string(stack));
}
}  // namespace Debug

bool SendMessageTo(std::string_view objectName, std::string_view method, std::string_view arg) {
    for (GameObject* go : World::Get().allObjects()) {
        // The first object with the name that is not being destroyed decides: when it has no
        // receiver the search ends, even if a later object of that name has one.
        if (go->name() != objectName || go->isDestroying()) continue;
        if (go->SendMessage(method, arg)) return true;
        Debug::LogWarning("SendMessage " + std::string(method) + " has no receiver on " + go->name());
        return false;
    }
    Debug::LogWarning("SendMessage: no object named " + std::string(objectName));
    return false;
}

}  // namespace engine
