/*
 * Hands out temporary images from one process-wide pool, matched by exact size and depth.
 * Releasing only clears a flag, so the pool grows to peak demand and does not shrink.
 */
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
struct PoolEntry {
    std::unique_ptr<RenderTexture> rt;
    bool inUse = false;
};
std::vector<PoolEntry>& Pool() {
    static auto* p = new std::vector<PoolEntry>();  // lives for the process, like the GPU copies
    return *p;
}
}  // namespace

RenderTexture::RenderTexture(int w, int h, int depthBits) : depth_(depthBits) {
    width = w < 1 ? 1 : w;
    height = h < 1 ? 1 : h;
    renderTarget_ = true;
}

RenderTexture* RenderTexture::GetTemporary(int w, int h, int depthBits) {
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
    for (auto& e : Pool())
        if (!e.inUse && e.rt->width == w && e.rt->height == h && e.rt->depth() == depthBits) {
            e.inUse = true;
            return e.rt.get();
        }
    // Entries hold their image by pointer, so when the vector grows, the images handed out earlier
    // stay where they are.
    Pool().push_back({std::make_unique<RenderTexture>(w, h, depthBits), true});
    return Pool().back().rt.get();
}

// A pointer that is not in the pool, null included, matches no entry and changes nothing.
void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
    for (auto& e : Pool())
        if (e.rt.get() == rt) e.inUse = false;
}

void RenderTexture::ReleaseAllTemporary() {
    for (auto& e : Pool()) e.inUse = false;
}

size_t RenderTexture::temporaryCount() { return Pool().size(); }

}  // namespace engine
