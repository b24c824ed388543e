#pragma once
// Submits a draw list with OpenGL 3.3 core. Every camera draws into the frame image (or into
// its own image when it has effects), which is then copied to the window; the frame image
// stays readable for screenshots. Needs the GL context current on the calling thread.
#include <memory>
#include <string>

#include "engine/render/ImageIO.h"

namespace engine {

struct DrawList;

class GLRenderer {
public:
    GLRenderer();
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // False with a reason when the context cannot run the engine's shaders.
    bool Init(std::string& error);
    // Draws the list into a frame of width x height pixels and copies it to the default
    // framebuffer (the caller swaps).
    void Render(const DrawList& list, int width, int height);
    // The last frame drawn, bottom row first, fully opaque.
    bool ReadFrame(Bitmap& out);
    void Shutdown();
    int drawCallsLastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
