#pragma once
// Holds the mesh that the object's mesh renderer draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
    VT_COMPONENT(MeshFilter)
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& o) = default;

    Mesh* sharedMesh() const { return mesh_; }
    void set_sharedMesh(Mesh* m) {
        mesh_ = m;
        if (!owned_ || owned_.get() != m) owned_.reset();
        ownedByMe_ = owned_ != nullptr;
    }
    // Keeps the mesh alive as long as this filter (or a copy of it) holds it.
    void set_sharedMesh(std::shared_ptr<Mesh> m) {
        owned_ = std::move(m);
        mesh_ = owned_.get();
        ownedByMe_ = false;
    }
    // This filter's own copy of the mesh, made on first ask.
    Mesh* mesh();
    void set_mesh(Mesh* m) { set_sharedMesh(m); }

    void Awake() override;
    void Fields(FieldVisitor& v) override;
    bool WantsFrameCalls() const override { return false; }

private:
    Mesh* mesh_ = nullptr;
    std::shared_ptr<Mesh> owned_;
    bool ownedByMe_ = false;
};

}  // namespace engine
