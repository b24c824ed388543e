/*
 * Turns command-line options into a running game and decides when it ends. Main parses the
 * arguments and hands them to Run, which calls Boot, opens a window unless headless, loads the
 * scene and steps the world until a limit, a signal, a quit request or a closed window stops it.
 * Boot runs the registered module installers once per process, after the settings they may read
 * are in place. Exit codes are 0 for success, 1 for a failed scene load or screenshot, 2 for bad
 * options or no window.
 */
#include "engine/core/App.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
AppOptions g_options;
App::BackendFactory g_backendFactory;
// A function-local static, because installers are added from static constructors in other files,
// which may run before this file's globals are built.
std::vector<std::function<void()>>& Installers() {
    static std::vector<std::function<void()>> v;
    return v;
}
int g_resetHooks = 0;
bool g_installed = false;
// The handler only sets this flag, which is about all a signal handler may do; Run looks at it
// between frames.
volatile std::sig_atomic_t g_sigterm = 0;
void OnSignal(int) { g_sigterm = 1; }

bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t n = 0;
        out = std::stod(s, &n);
        // The whole string must be used: "1.5x" stops at 3 of 4 characters and fails. "inf" and
        // "nan" parse but are refused here, so the callers' range checks meet finite numbers only.
        return n == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
bool ParseInt(const std::string& s, int64_t& out) {
    try {
        size_t n = 0;
        out = std::stoll(s, &n);
        return n == s.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

std::string AppUsage() {
    return "usage: volleytank [options]\n"
           "  --headless          no window, no GL, no sound device\n"
           "  --frames N          stop after N frames (runs the quit path)\n"
           "  --seconds S         stop after S seconds of game time (runs the quit path)\n"
           "  --dt S              fixed frame time when headless, 0.0001 to 1 (default 1/60)\n"
           "  --data-dir DIR      persistent data folder (default $XDG_DATA_HOME/volleytank)\n"
           "  --platform CODE     platform code (default 11; 0 and 7 are the editor paths)\n"
           "  --size WxH          window size (default 540x960)\n"
           "  --screenshot FILE   PNG of the last frame\n"
           "  --seed N            seed of every random source\n"
           "  --dev-tools         the developer tools (GM panel, keyboard cheats)\n"
           "  --help              this text\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it is and moves i past it, so in "--frames --headless" the
        // second word is read as the value and then refused as a number.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev-tools") {
            o.devTools = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad option after --help is still an error and the help is not
            // shown as a success.
            o.help = true;
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, s) || s < 0) {
                error = "--seconds needs a number of seconds, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--dt") {
            double s;
            if (!value(v)) return std::nullopt;
            // Shorter frames make a run crawl without end, longer ones skip whole bounces.
            if (!ParseDouble(v, s) || s < kMinFrameTime || s > kMaxFrameTime) {
                error = "--dt needs a frame time from 0.0001 to 1 seconds, not \"" + v + "\"";
                return std::nullopt;
            }
            o.dt = s;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (a == "--platform") {
            int64_t n;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 0 || n > 1000) {
                error = "--platform needs a platform code, not \"" + v + "\"";
                return std::nullopt;
            }
            o.platform = int(n);
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            int64_t w = 0, h = 0;
            // The missing x is tested first, as the split needs its position. For "540x960", x is
            // 3 and the parts are "540" and "960"; "540x960x2" fails because ParseInt refuses
            // "960x2".
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT (64 to 8192 each), not \"" + v + "\"";
                return std::nullopt;
            }
            o.width = int(w);
            o.height = int(h);
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshot = v;
        } else if (a == "--seed") {
            int64_t n;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 0) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            // A flag of its own, since 0 is a valid seed; without it Boot leaves Random alone.
            o.hasSeed = true;
            o.seed = uint64_t(n);
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

std::string App::DefaultDataDir() {
    // A variable that is set but empty counts as unset. With XDG_DATA_HOME at /data the folder is
    // /data/volleytank.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/volleytank";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/volleytank";
    return "./volleytank-data";
}

const AppOptions& App::options() { return g_options; }
void App::SetBackendFactory(BackendFactory f) { g_backendFactory = std::move(f); }
void App::AddModuleInstaller(std::function<void()> f) {
    Installers().push_back(f);
    // Boot has already started on the list, so a late installer is run at once.
    if (g_installed) f();
}

void App::Boot(const AppOptions& o) {
    g_options = o;
    // Set before the installers run, because they read it: AudioSystem::Install decides by it
    // whether to open the device.
    Application::set_headless(o.headless);
    Application::set_platform(o.platform);
    std::string dir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    Application::set_persistentDataPath(dir);
    Screen::SetResolution(o.width, o.height);
    if (o.hasSeed) Random::InitState(o.seed);
    // A second Boot applies new settings but does not run the installers again, which would add
    // their frame systems twice.
    if (!g_installed) {
        g_installed = true;
        for (auto& f : Installers()) f();
    }
}

void App::Step(double dt) { World::Get().Step(dt); }

void App::StepFrames(int64_t n, double dt) {
    for (int64_t i = 0; i < n; ++i) Step(dt);
}

void App::StepSeconds(double seconds, double dt) {
    double start = Time::timeAsDouble();
    // The 1e-9 absorbs rounding in the summed time, which could otherwise cost one extra step.
    while (Time::timeAsDouble() - start < seconds - 1e-9) {
        double before = Time::timeAsDouble();
        Step(dt);
        if (Time::timeAsDouble() == before) break;  // time scale 0: game time stands still
    }
}

void App::Quit() { Application::RaiseQuit(); }

void App::AddResetHook(std::function<void()> f) {
    World::Get().AddResetHook("app-reset-" + std::to_string(g_resetHooks++), std::move(f));
}

void App::ResetWorld() {
    World::Get().Reset();
    Application::ResetForTests();
}

int App::Run(const AppOptions& o) {
    // Runs the installers, so they have had their chance to set g_backendFactory before it is
    // tested below.
    Boot(o);
    std::unique_ptr<AppBackend> backend;
    if (!o.headless) {
        if (!g_backendFactory) {
            std::fprintf(stderr, "volleytank: this build has no window backend; use --headless\n");
            return 2;
        }
        backend = g_backendFactory();
        std::string err;
        if (!backend->Init(o, err)) {
            std::fprintf(stderr, "volleytank: cannot open the window: %s\n", err.c_str());
            return 2;
        }
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    if (!LoadScene(o.scene)) {
        std::fprintf(stderr, "volleytank: cannot load the start scene %s\n", o.scene.c_str());
        if (backend) backend->Shutdown();
        return 1;
    }
    int64_t frames = 0;
    double gameStart = Time::timeAsDouble();
    for (;;) {
        // Both limits are tested before the step, so whichever is reached first ends the run, and
        // a limit of 0 goes to the quit path without a frame. Negative means no limit.
        if (o.frames >= 0 && frames >= o.frames) break;
        if (o.seconds >= 0 && Time::timeAsDouble() - gameStart >= o.seconds - 1e-9) break;
        if (g_sigterm || Application::quitRequested()) break;
        if (backend && !backend->PumpEvents()) break;
        double dt = o.dt;
        // With a window, real time replaces o.dt. The cap keeps a stall from turning into one huge
        // step: a gap of 2 seconds becomes a step of a third of a second.
        if (backend) dt = std::min(backend->FrameTime(), 1.0 / 3.0);
        Step(dt);
        if (backend) backend->Present();
        ++frames;
        // The count includes frames from before the freeze: with dt 0.5 and a limit of 2 seconds,
        // the run ends at frame 4 if time is frozen then.
        if (o.seconds >= 0 && Time::timeScale() == 0.0f && o.frames < 0 && !backend) {
            // Frozen game time never reaches the limit; count real frames instead.
            if (double(frames) * o.dt >= o.seconds) break;
        }
    }
    Quit();
    int rc = 0;
    // Taken before Shutdown, while the backend is still up. A failure changes the exit code, but
    // the shutdown below still happens.
    if (!o.screenshot.empty()) {
        if (!backend) {
            std::fprintf(stderr, "volleytank: --screenshot needs a window (not --headless)\n");
            rc = 1;
        } else if (!backend->Screenshot(o.screenshot)) {
            std::fprintf(stderr, "volleytank: cannot write the screenshot %s\n", o.screenshot.c_str());
            rc = 1;
        }
    }
    if (backend) backend->Shutdown();
    return rc;
}

int App::Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string err;
    auto o = ParseAppOptions(args, err);
    if (!o) {
        std::fprintf(stderr, "volleytank: %s\n%s", err.c_str(), AppUsage().c_str());
        return 2;
    }
    if (o->help) {
        std::printf("%s", AppUsage().c_str());
        return 0;
    }
    Application::set_echoLog(true);
    return Run(*o);
}

}  // namespace engine
