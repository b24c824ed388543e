/*
 * Keeps texture pixels in CPU memory and gives each constructed texture, copies included, a fresh
 * id from one shared counter. SetPixel leaves version alone, so Apply must follow a batch of
 * writes, while assignment keeps the target's id and bumps version itself. While tracking is on,
 * destructors queue their ids in one shared list, which TakeReleased hands over and empties.
 */
#include "engine/render/Texture.h"

namespace engine {

static uint64_t g_nextTextureId = 1;
static bool g_trackReleases = false;
static std::vector<uint64_t>& Released() {
    static auto* v = new std::vector<uint64_t>();  // outlives textures held by statics at exit
    return *v;
}

Texture2D::Texture2D() : id_(g_nextTextureId++) {}
Texture2D::Texture2D(int w, int h)
    : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h), pixels(size_t(width) * size_t(height) * 4, 255),
      id_(g_nextTextureId++) {}
Texture2D::Texture2D(const Texture2D& o)
    : name(o.name), width(o.width), height(o.height), pixels(o.pixels), version(o.version),
      filterPoint(o.filterPoint), wrapRepeat(o.wrapRepeat), id_(g_nextTextureId++) {}
Texture2D& Texture2D::operator=(const Texture2D& o) {
    if (this == &o) return *this;
    name = o.name;
    width = o.width;
    height = o.height;
    pixels = o.pixels;
    filterPoint = o.filterPoint;
    wrapRepeat = o.wrapRepeat;
    ++version;
    return *this;
}
Texture2D::~Texture2D() {
    if (g_trackReleases) Released().push_back(id_);
}
void Texture2D::TrackReleases(bool on) { g_trackReleases = on; }
void Texture2D::TakeReleased(std::vector<uint64_t>& out) {
    // The swap drops whatever out held into the shared list, so the clear must follow to remove
    // it.
    out.swap(Released());
    Released().clear();
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 128.
    auto b = [](float f) { return uint8_t(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    p[0] = b(c.r);
    p[1] = b(c.g);
    p[2] = b(c.b);
    p[3] = b(c.a);
}

}  // namespace engine
