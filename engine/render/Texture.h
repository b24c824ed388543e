#pragma once
// Textures and sprites as the engine holds them: CPU pixels (RGBA8, row 0 at the bottom)
// plus a version the GL backend compares to know when to upload again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D {
public:
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, bottom row first
    uint32_t version = 1;         // bump after changing pixels
    bool filterPoint = false;
    bool wrapRepeat = false;

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void Apply() { ++version; }
    uint64_t id() const { return id_; }

    Texture2D();
    Texture2D(int w, int h);

private:
    uint64_t id_;
};

class Sprite {
public:
    std::string name;
    Texture2D* texture = nullptr;
    Rect rect;                     // in texture pixels
    Vector2 pivot{0.5f, 0.5f};     // normalised within rect
    Vector4 border{0, 0, 0, 0};    // left, bottom, right, top in pixels (nine-slicing)
    float pixelsPerUnit = 100.0f;

    Vector2 size() const { return {rect.width, rect.height}; }
};

}  // namespace engine
