/*
 * Turns mesh components into draws for the collector. A plain renderer finds its source in Awake
 * or is told of it through Attach, and a skinned one holds its mesh itself. Both pass their mesh
 * and the object's matrix to CollectMesh, which culls it and adds the draws.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderCollector.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

VT_REGISTER_COMPONENT(MeshRenderer)
VT_REGISTER_COMPONENT(SkinnedMeshRenderer)

void MeshRenderer::Attach(MeshFilter* f) { filter_ = f; }
void MeshRenderer::Attach(TextMesh* t) { text_ = t; }

void MeshRenderer::Awake() {
    // A source that is not found leaves the earlier link alone, so an Attach made before this
    // Awake still holds.
    if (auto* f = GetComponent<MeshFilter>()) filter_ = f;
    if (auto* t = GetComponent<TextMesh>()) text_ = t;
}

Bounds MeshRenderer::bounds() const {
    if (TextMesh* t = text_.get()) return t->WorldBounds();
    MeshFilter* f = filter_.get();
    if (!f || !f->sharedMesh()) return Renderer::bounds();
    return f->sharedMesh()->bounds().Transformed(transform()->localToWorldMatrix());
}

// Draws each sub-mesh with the material of its slot; sub-meshes past the last material are
// not drawn, and a renderer with no materials draws everything with the default look.
static void CollectMesh(RenderCollector& c, const Mesh* mesh, const Matrix4x4& m, const Renderer& r,
                        const std::vector<Material*>& mats) {
    // The box is tested once for the whole mesh, so its sub-meshes are culled together and share
    // one sort depth.
    Bounds wb = mesh->bounds().Transformed(m);
    if (!c.Visible(wb)) {
        c.culled++;
        return;
    }
    float depth = c.DepthOf(wb.center);
    int subs = mesh->subMeshCount();
    // Three sub-meshes with two materials give two draws; one sub-mesh with four materials gives
    // one.
    int n = mats.empty() ? subs : std::min(subs, int(mats.size()));
    for (int i = 0; i < n; ++i)
        c.Add(mesh, i, mats.empty() ? nullptr : mats[size_t(i)], nullptr, DrawKind::Mesh, m, Color::White(), depth,
              r.sortingOrder);
}

void MeshRenderer::Collect(RenderCollector& c) {
    // Text wins over a mesh filter here and in bounds(), so culling and drawing agree on the
    // source.
    if (TextMesh* t = text_.get()) {
        t->CollectDraws(c, *this);
        return;
    }
    MeshFilter* f = filter_.get();
    const Mesh* mesh = f ? f->sharedMesh() : nullptr;
    if (!mesh) return;
    CollectMesh(c, mesh, transform()->localToWorldMatrix(), *this, sharedMaterials());
}

void SkinnedMeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    std::string name;
    v.Field("mesh", name);
    if (name.empty()) return;
    if (Mesh* m = Mesh::PrimitiveByName(name)) set_sharedMesh(m);
    else Debug::LogError("SkinnedMeshRenderer: no mesh named \"" + name + "\"");
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!mesh_) return Renderer::bounds();
    return mesh_->bounds().Transformed(transform()->localToWorldMatrix());
}

void SkinnedMeshRenderer::Collect(RenderCollector& c) {
    if (!mesh_) return;
    CollectMesh(c, mesh_, transform()->localToWorldMatrix(), *this, sharedMaterials());
}

}  // namespace engine
