#pragma once
// Boots the engine, loads the start scene and steps frames; the runner and the tests both
// go through it. A window backend (when not headless) plugs in through AppBackend.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The frame times --dt accepts, in seconds.
inline constexpr double kMinFrameTime = 1e-4;
inline constexpr double kMaxFrameTime = 1.0;

struct AppOptions {
    bool headless = false;
    int64_t frames = -1;    // stop after this many frames (-1: no limit)
    double seconds = -1.0;  // stop after this much game time (-1: no limit)
    double dt = 1.0 / 60.0; // fixed frame time when headless
    std::string dataDir;
    int platform = 11;
    int width = 540, height = 960;
    std::string screenshot;
    bool hasSeed = false;
    uint64_t seed = 0;
    std::string scene = "Scenes/Start.scene";
    bool help = false;
    bool devTools = false;  // the game's developer tools; off for players
};

// Parses the runner's options; on failure returns nothing and sets error.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage();

// What a window backend provides. The headless run has none.
class AppBackend {
public:
    virtual ~AppBackend() = default;
    virtual bool Init(const AppOptions& o, std::string& error) = 0;
    // Pumps window events into the input layer; false once the window was closed.
    virtual bool PumpEvents() = 0;
    // Draws the frame that the world just built and presents it.
    virtual void Present() = 0;
    virtual bool Screenshot(const std::string& file) = 0;
    // Seconds since the last call, for real-time frames.
    virtual double FrameTime() = 0;
    virtual void Shutdown() = 0;
};

class App {
public:
    // Sets the process up (paths, platform, seed, screen, modules); does not load a scene.
    static void Boot(const AppOptions& o);
    // Loads the scene and runs until the frame/second limit, quit or window close.
    // Returns the process exit code.
    static int Run(const AppOptions& o);
    static int Main(int argc, char** argv);

    static void Step(double dt);
    static void StepFrames(int64_t n, double dt);
    static void StepSeconds(double seconds, double dt);
    // The quit path: OnApplicationQuit on every component.
    static void Quit();
    // Tears the world down for the next test case.
    static void ResetWorld();

    // A window backend maker, installed by the renderer module.
    using BackendFactory = std::function<std::unique_ptr<AppBackend>()>;
    static void SetBackendFactory(BackendFactory f);
    // Engine modules install their frame systems through this list (run at Boot).
    static void AddModuleInstaller(std::function<void()> f);
    // Modules with process-wide state (input, physics settings) clear it in ResetWorld.
    static void AddResetHook(std::function<void()> f);
    static const AppOptions& options();

    static std::string DefaultDataDir();
};

}  // namespace engine
