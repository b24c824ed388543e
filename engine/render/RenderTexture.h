#pragma once
// Images the GPU draws into: a camera's picture handed to its image effects, and the
// temporary images effects chain through. Headless they only carry their size.
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture2D {
public:
    RenderTexture(int w, int h, int depthBits = 24);
    int depth() const { return depth_; }

    // Pooled images for one frame's effects: released ones are handed out again.
    static RenderTexture* GetTemporary(int w, int h, int depthBits = 0);
    static void ReleaseTemporary(RenderTexture* rt);
    // Every temporary image back in the pool (the renderer calls this at the start of a frame).
    static void ReleaseAllTemporary();
    static size_t temporaryCount();

private:
    int depth_;
};

}  // namespace engine
