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
    // A copy is a texture of its own (its own id, so the GPU copies stay apart).
    Texture2D(const Texture2D& o);
    Texture2D& operator=(const Texture2D& o);
    ~Texture2D();

    // Render targets are drawn into by the GPU; their pixels stay empty on the CPU.
    bool isRenderTexture() const { return renderTarget_; }

    // Ids of textures destroyed since the last call (the GL backend frees their storage).
    static void TrackReleases(bool on);
    static void TakeReleased(std::vector<uint64_t>& out);

protected:
    bool renderTarget_ = false;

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
