#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context. Feeds the input layer (the mouse
// is touch 0), turns closing into the quit path and minimising into pause, draws each frame's
// draw list in the Render phase, and presents it keeping to 60 frames per second (vsync where
// the driver offers it).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/App.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class GLRenderer;

class SdlWindow : public AppBackend {
public:
    SdlWindow();
    ~SdlWindow() override;

    bool Init(const AppOptions& o, std::string& error) override;
    bool PumpEvents() override;
    void Present() override;
    bool Screenshot(const std::string& file) override;
    double FrameTime() override;
    void Shutdown() override;

    bool vsync() const { return vsync_; }
    GLRenderer* renderer() { return renderer_.get(); }
    // Handles one event as PumpEvents does; false when it asks to quit (tests feed events).
    bool HandleEvent(const SDL_Event& e);

    // Installs this window as the runner's backend (done at boot).
    static void Install();

private:
    void UpdateSize();
    int FingerSlot(int64_t finger, bool allocate);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GLRenderer> renderer_;
    bool vsync_ = false;
    bool minimised_ = false;
    bool videoInit_ = false;
    int winW_ = 0, winH_ = 0, drawW_ = 0, drawH_ = 0;
    uint64_t lastFrame_ = 0, lastPresent_ = 0;
    int64_t fingers_[10];
    bool fingerUsed_[10] = {};
};

}  // namespace engine
