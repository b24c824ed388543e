#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// Platform codes as the game knows them.
namespace RuntimePlatform {
inline constexpr int OSXEditor = 0;
inline constexpr int WindowsEditor = 7;
inline constexpr int Android = 11;
}  // namespace RuntimePlatform

class Application {
public:
    static const std::string& persistentDataPath() { return dataPath_; }
    static void set_persistentDataPath(std::string p);
    static int platform() { return platform_; }
    static void set_platform(int code) { platform_ = code; }
    static bool isEditor() { return platform_ == RuntimePlatform::OSXEditor || platform_ == RuntimePlatform::WindowsEditor; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void set_targetFrameRate(int f) { targetFrameRate_ = f; }
    static bool isHeadless() { return headless_; }
    static void set_headless(bool h) { headless_ = h; }
    static std::string systemInfo();
    static const std::string& assetsPath();
    static void set_assetsPath(std::string p);
    // The application's own data folder (what the game ships with); the assets folder
    // unless set.
    static const std::string& dataPath() { return appDataPath_.empty() ? assetsPath() : appDataPath_; }
    static void set_dataPath(std::string p) { appDataPath_ = std::move(p); }
    // Address the store page is opened at; recorded on the desktop.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls() { return openedUrls_; }

    // Log stream. Subscribers get (text, stack text, type).
    using LogCallback = std::function<void(const std::string&, const std::string&, LogType)>;
    static int AddLogListener(LogCallback cb);
    static void RemoveLogListener(int id);
    static void Emit(LogType type, const std::string& text, const std::string& stack = {});
    // Echo of the log to stderr (on by default on the desktop, off in tests unless asked).
    static void set_echoLog(bool e) { echo_ = e; }

    // Pause/resume and quit, raised by the runner (window minimised/restored, closed, SIGTERM).
    static void RaisePause(bool paused);
    static void RaiseQuit();
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetForTests();

private:
    static std::string dataPath_;
    static std::string assetsPath_;
    static std::string appDataPath_;
    static int platform_;
    static int targetFrameRate_;
    static bool headless_;
    static bool echo_;
    static bool quitRequested_;
    static std::vector<std::string> openedUrls_;
};

// Game-facing log calls.
namespace Debug {
void Log(std::string_view msg);
void LogWarning(std::string_view msg);
void LogError(std::string_view msg);
void LogException(const std::exception& e);
void LogException(std::string_view what, std::string_view stack);
}  // namespace Debug

// Sends a message to the named scene object's components through their method tables.
// False (and a warning) when no such object or method exists.
bool SendMessageTo(std::string_view objectName, std::string_view method, std::string_view arg);

struct Screen {
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetResolution(int w, int h) {
        width_ = w;
        height_ = h;
    }
    static float dpi() { return 160.0f; }

private:
    static int width_, height_;
};

}  // namespace engine
