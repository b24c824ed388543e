#pragma once
// A skinned mesh, drawn as a plain mesh in its bind pose (the game animates whole parts).
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
    VT_COMPONENT(SkinnedMeshRenderer)
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& o) = default;

    Mesh* sharedMesh() const { return mesh_; }
    void set_sharedMesh(Mesh* m) {
        mesh_ = m;
        owned_.reset();
    }
    void set_sharedMesh(std::shared_ptr<Mesh> m) {
        owned_ = std::move(m);
        mesh_ = owned_.get();
    }

    void Fields(FieldVisitor& v) override;
    Bounds bounds() const override;
    void Collect(RenderCollector& c) override;

private:
    Mesh* mesh_ = nullptr;
    std::shared_ptr<Mesh> owned_;
};

}  // namespace engine
