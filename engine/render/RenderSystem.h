#pragma once
// The frame's rendering: runs in the world's Render phase, simulates particle systems, then
// builds the draw list (headless too). A window backend submits the list afterwards.
//
// Canvases: by default the widget module's canvases (CanvasRegistry::BuildDrawLists); a
// provider set with SetCanvasProvider replaces them (tests, tools), null restores them. The
// provider fills the given list (reusing it frame after frame); each canvas is drawn after
// the 3D of its camera, in sortingOrder, and canvases without a camera over everything.
#include <functional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Renderer;
class RenderTexture;
class Material;

class RenderSystem {
public:
    // Adds the render system to the world (done by the module installer at boot).
    static void Install();
    // Particles, then the draw list. The Render phase calls it once per frame.
    static void RenderFrame();
    // Builds the draw list of the current scene into `out`.
    static void Build(DrawList& out);

    static const DrawList& drawList();
    static const RenderStats& stats() { return drawList().stats; }

    // A window's GPU submission, run right after the list is built in the Render phase: the
    // list points at meshes, materials and textures of objects that may be destroyed at the
    // end of the frame, so it is drawn while they still exist. Null when headless.
    using SubmitHook = std::function<void(const DrawList&)>;
    static void SetSubmitHook(SubmitHook h);

    using CanvasProvider = std::function<void(std::vector<UIDrawList>&)>;
    static void SetCanvasProvider(CanvasProvider p);

    // Image effects call this from OnRenderImage: draws `source` through `material` into
    // `destination` (null: the camera's output).
    static void Blit(const Texture2D* source, RenderTexture* destination, const Material* material = nullptr,
                     int pass = -1);

    // Engine-internal: enabled renderers.
    static void Register(Renderer* r);
    static void Unregister(Renderer* r);
    static size_t rendererCount();
};

// Platform capabilities the effects check.
struct SystemInfo {
    static bool supportsImageEffects() { return true; }
    static bool supportsRenderTextures() { return true; }
};

// The usual entry point of image effects.
struct Graphics {
    static void Blit(const Texture2D* source, RenderTexture* destination) { RenderSystem::Blit(source, destination); }
    static void Blit(const Texture2D* source, RenderTexture* destination, const Material* mat, int pass = -1) {
        RenderSystem::Blit(source, destination, mat, pass);
    }
};

}  // namespace engine
