#pragma once
// What a canvas hands the renderer each frame: vertices in screen pixels (origin at the
// bottom left, y up), triangles, and commands batched by texture, material and clip.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;
class Material;
class Camera;

struct UIVertex {
    Vector3 position;  // screen pixels; z unused
    Vector2 uv;
    Color color;
};

struct UIDrawCmd {
    Texture2D* texture = nullptr;  // null: plain white
    Material* material = nullptr;  // null: the default UI shader
    bool clip = false;
    Rect clipRect;                 // screen pixels
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UIDrawList {
    Camera* camera = nullptr;  // the canvas camera (its depth orders canvases against 3D)
    int sortingOrder = 0;
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCmd> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine
