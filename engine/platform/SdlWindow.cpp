/*
 * Runs the desktop window: Init brings up SDL, the GL context and the renderer in that order, and
 * Shutdown takes them down in reverse. PumpEvents drains SDL's queue through HandleEvent, which
 * turns window coordinates into drawable pixels and feeds Input. Drawing happens in the submit
 * hook set by Init; Present later swaps the result to the screen and sleeps to hold the frame
 * rate. A static installer registers the window as the backend before main runs.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL2/SDL.h>

#include <thread>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ImageIO.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr int kDefaultFps = 60;

// The range tests rely on both SDL and KeyCode numbering these keys in a row, so SDLK_c gives A +
// 2. Keys with no mapping give None, which HandleEvent drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        // SDL numbers keypad 0 after keypad 9, so it cannot join the range above.
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        default: return KeyCode::None;
    }
}
}  // namespace

SdlWindow::SdlWindow() {
    // These ids mean nothing until fingerUsed_ is set for the slot, since 0 could also be a real
    // finger id.
    for (auto& f : fingers_) f = 0;
}
SdlWindow::~SdlWindow() { Shutdown(); }

void SdlWindow::Install() {
    App::SetBackendFactory([]() -> std::unique_ptr<AppBackend> { return std::make_unique<SdlWindow>(); });
}

namespace {
// The constructor of the global object does the registering, so nothing has to call it by name.
struct WindowInstaller {
    WindowInstaller() { App::AddModuleInstaller(&SdlWindow::Install); }
} g_windowInstaller;
}  // namespace

bool SdlWindow::Init(const AppOptions& o, std::string& error) {
    // The runner handles SIGTERM itself; the mouse and the touches stay apart.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The hints come first because starting the event subsystem is what installs SDL's signal
    // handlers.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // From here on Shutdown must balance the init, even when a later step fails.
    videoInit_ = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("Volley Tank", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // The message is copied before Shutdown, whose own SDL calls could replace it.
        error = SDL_GetError();
        Shutdown();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Needs the current context; SDL returns 0 when the driver accepts the interval.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    renderer_ = std::make_unique<GLRenderer>();
    if (!renderer_->Init(error)) {
        Shutdown();
        return false;
    }
    UpdateSize();
    // Both clocks start here, so the first frame time does not include the start-up work.
    lastFrame_ = lastPresent_ = SDL_GetPerformanceCounter();
    // The frame is drawn in the world's Render phase, while everything it shows exists.
    RenderSystem::SetSubmitHook([this](const DrawList& l) {
        // The size is read when the hook runs, so a resize takes effect without setting the hook
        // again.
        if (renderer_) renderer_->Render(l, drawW_, drawH_);
    });
    return true;
}

void SdlWindow::UpdateSize() {
    // On a high-density display the window size in points is smaller than the drawable in pixels;
    // HandleEvent uses the ratio of the two.
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    // An empty drawable is not passed on, so Screen keeps its last usable resolution.
    if (drawW_ > 0 && drawH_ > 0) Screen::SetResolution(drawW_, drawH_);
}

// Gives a finger one of ten touch slots for as long as it is down. The search for a known id comes
// first, so a finger keeps its slot. Only a press may take a free slot; a move or release of an
// unknown finger, or an eleventh finger, gets -1 and is ignored.
int SdlWindow::FingerSlot(int64_t finger, bool allocate) {
    for (int i = 0; i < 10; ++i)
        if (fingerUsed_[i] && fingers_[i] == finger) return i;
    if (!allocate) return -1;
    for (int i = 0; i < 10; ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return i;
        }
    return -1;
}

bool SdlWindow::HandleEvent(const SDL_Event& e) {
    // Window points to pixels with the origin at the bottom left.
    float sx = winW_ > 0 ? float(drawW_) / float(winW_) : 1.0f, sy = winH_ > 0 ? float(drawH_) / float(winH_) : 1.0f;
    // In an 800x600 window with a 1600x1200 drawable, a click at (100, 50) becomes (200, 1100).
    auto pixel = [&](int x, int y) { return Vector2(float(x) * sx, float(drawH_) - float(y) * sy); };
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag pairs the calls: pause is raised once per minimise, and a restore
                    // or maximise with no minimise before it raises nothing.
                    if (!minimised_) {
                        minimised_ = true;
                        Application::RaisePause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised_) {
                        minimised_ = false;
                        Application::RaisePause(false);
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    if (window_) UpdateSize();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) Input::FeedMousePosition(pixel(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Input's order is left, right, middle, which differs from SDL's. Other buttons get -1
            // and only move the pointer.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE                                   ? 2
                                                                                             : -1;
            // The position goes first, so the press or release is taken where it happened.
            Input::FeedMousePosition(pixel(e.button.x, e.button.y));
            if (b >= 0) Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int slot = FingerSlot(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            // Finger positions run from 0 to 1 from the top left: (0.25, 0.1) on a 1600x1200
            // drawable is (400, 1080).
            Vector2 p(e.tfinger.x * float(drawW_), (1.0f - e.tfinger.y) * float(drawH_));
            bool down = e.type != SDL_FINGERUP;
            Input::FeedTouch(slot, p, down);
            // The slot is freed only after the release has been fed under its number.
            if (!down) fingerUsed_[slot] = false;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would otherwise look like new presses of a held key.
            if (e.type == SDL_KEYDOWN && e.key.repeat) break;
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k != KeyCode::None) Input::FeedKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            Input::FeedText(e.text.text);
            break;
        default:
            break;
    }
    return true;
}

bool SdlWindow::PumpEvents() {
    SDL_Event e;
    bool keep = true;
    // The queue is emptied even after a quit request, so later input in it still arrives.
    while (SDL_PollEvent(&e))
        if (!HandleEvent(e)) keep = false;
    return keep;
}

void SdlWindow::Present() {
    if (!window_ || !renderer_) return;
    SDL_GL_SwapWindow(window_);
    // Vsync may run faster than the game's rate or not be there at all: wait out the rest.
    int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : kDefaultFps;
    double period = 1.0 / double(fps);
    double freq = double(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    double spent = double(now - lastPresent_) / freq;
    // At 60 frames per second the period is about 16.7 ms; if 10 ms have passed since the last
    // present, this sleeps about 6.7 ms more.
    if (spent < period) {
        std::this_thread::sleep_for(std::chrono::duration<double>(period - spent));
        now = SDL_GetPerformanceCounter();
    }
    // Counting from the actual end of the wait means a slow frame is not made up for by shorter
    // ones after it.
    lastPresent_ = now;
}

double SdlWindow::FrameTime() {
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = double(now - lastFrame_) / double(SDL_GetPerformanceFrequency());
    lastFrame_ = now;
    // Two calls within one counter tick would give 0, so callers get a normal frame's length
    // instead.
    return dt > 0.0 ? dt : 1.0 / kDefaultFps;
}

// Reads the renderer's own off-screen image and not the window, so it also works after the buffers
// were swapped.
bool SdlWindow::Screenshot(const std::string& file) {
    Bitmap img;
    if (!renderer_ || !renderer_->ReadFrame(img)) return false;
    std::string err;
    if (!WritePngFile(file, img.width, img.height, img.pixels.data(), err)) {
        Debug::LogError("Screenshot: " + err);
        return false;
    }
    return true;
}

// Can run more than once and after a partly failed Init, as each step checks what exists. The
// order matters: the hook goes first because it uses this object, the renderer deletes its GL
// objects while the context lives, and the context goes before its window.
void SdlWindow::Shutdown() {
    if (renderer_) RenderSystem::SetSubmitHook(nullptr);
    if (renderer_) {
        renderer_->Shutdown();
        renderer_.reset();
    }
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoInit_ = false;
    }
}

}  // namespace engine
