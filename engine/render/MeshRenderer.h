#pragma once
// Draws the mesh of the object's mesh filter (or of its 3D text), one draw per sub-mesh.
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;
class TextMesh;

class MeshRenderer : public Renderer {
    VT_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o) : Renderer(o) {}

    void Awake() override;
    Bounds bounds() const override;
    void Collect(RenderCollector& c) override;

    // Engine-internal: the mesh sources on the same object tell the renderer about themselves.
    void Attach(MeshFilter* f);
    void Attach(TextMesh* t);

private:
    Ref<MeshFilter> filter_;
    Ref<TextMesh> text_;
};

}  // namespace engine
