#pragma once
// What the renderer decided to draw this frame, camera by camera: sorted and batched draw
// commands, the canvases drawn on top of each camera's 3D, image-effect passes, and counts.
// It is built headless every frame; the GL backend only submits it.
#include <cstdint>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh;
class Material;
class Texture2D;
class RenderTexture;
struct UIDrawList;

enum class DrawKind : uint8_t {
    Mesh,       // the mesh placed by the instance matrix
    Billboard,  // a quad facing the camera at the instance position (particles)
    Line,       // a ribbon turned towards the camera (line renderers)
};

// One copy of a mesh in a batch.
struct DrawInstance {
    Matrix4x4 model{1.0f};
    Color color{1, 1, 1, 1};  // multiplies the material colour and the vertex colours
};

// One instanced draw: the same mesh, sub-mesh, material and texture for every instance.
struct DrawCommand {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const Texture2D* texture = nullptr;  // replaces "_MainTex" (sprites, glyph pages); null: the material's
    DrawKind kind = DrawKind::Mesh;
    int queue = 2000;
    uint32_t firstInstance = 0;  // into DrawList::instances
    uint32_t instanceCount = 0;
    uint32_t trianglesPerInstance = 0;
};

// An image-effect step: draw the source image through the material into the destination
// (null: the camera's output).
struct BlitCommand {
    const Texture2D* source = nullptr;
    RenderTexture* destination = nullptr;
    const Material* material = nullptr;  // null: a plain copy
    int pass = -1;
};

struct Environment {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f, fogEnd = 300.0f;
    Color ambient{0.4f, 0.4f, 0.4f, 1.0f};
    bool hasLight = false;
    Vector3 lightDirection{0, -1, 0};  // the way the light travels
    Color lightColor{1, 1, 1, 1};      // colour times intensity
};

struct RenderStats {
    int cameras = 0;
    int renderers = 0;       // renderer draws that passed the culling
    int culled = 0;          // renderers in a camera's mask but outside its view
    int instances = 0;
    int batches = 0;         // instanced 3D draws
    int uiDrawCalls = 0;
    int blits = 0;
    int drawCalls = 0;       // everything the GPU is asked to draw: batches, canvas commands, blits
    int64_t triangles = 0;
    int64_t vertices = 0;
};

struct CameraPass {
    Camera* camera = nullptr;
    float depth = 0.0f;
    Matrix4x4 view{1.0f}, projection{1.0f};
    Vector3 position{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    bool orthographic = false;
    float nearClip = 0.3f, farClip = 1000.0f;
    Rect viewport;  // screen pixels, origin bottom left
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background;
    // Set when the camera has image effects: it draws into this image first.
    RenderTexture* target = nullptr;
    bool depthTexture = false;
    uint32_t firstCommand = 0, commandCount = 0;  // into DrawList::commands
    uint32_t firstCanvas = 0, canvasCount = 0;    // into DrawList::canvases
    uint32_t firstBlit = 0, blitCount = 0;        // into DrawList::blits
    RenderStats stats;
};

struct DrawList {
    int screenWidth = 0, screenHeight = 0;
    Environment environment;
    std::vector<CameraPass> passes;  // in camera depth order
    std::vector<DrawCommand> commands;
    std::vector<DrawInstance> instances;
    std::vector<const UIDrawList*> canvases;  // per pass ranges, then the overlay canvases
    uint32_t firstOverlay = 0, overlayCount = 0;  // canvases with no camera, drawn last
    std::vector<BlitCommand> blits;
    RenderStats stats;
    int frame = 0;

    void Clear() {
        passes.clear();
        commands.clear();
        instances.clear();
        canvases.clear();
        blits.clear();
        firstOverlay = overlayCount = 0;
        stats = RenderStats();
    }
};

}  // namespace engine
