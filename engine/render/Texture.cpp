#include "engine/render/Texture.h"

namespace engine {

static uint64_t g_nextTextureId = 1;

Texture2D::Texture2D() : id_(g_nextTextureId++) {}
Texture2D::Texture2D(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 255), id_(g_nextTextureId++) {}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    auto b = [](float f) { return uint8_t(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    p[0] = b(c.r);
    p[1] = b(c.g);
    p[2] = b(c.b);
    p[3] = b(c.a);
}

}  // namespace engine
