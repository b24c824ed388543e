/*
 * Draws a sprite as a four-vertex quad kept in mesh_. GetMesh compares the sprite and flip
 * settings with those of the last build and lays the quad out again when they differ; bounds and
 * Collect both go through it. Colour and sorting order travel with the draw, so changing them
 * costs no rebuild.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderCollector.h"

namespace engine {

VT_REGISTER_COMPONENT(SpriteRenderer)

Material* SpriteRenderer::DefaultMaterial() {
    // Created once and not freed, so renderers can hold the plain pointer until the process ends.
    static Material* m = [] {
        auto* mat = new Material("Sprite");
        mat->name = "Default Sprite";
        return mat;
    }();
    return m;
}

void SpriteRenderer::Awake() {
    if (!sharedMaterial()) set_sharedMaterial(DefaultMaterial());
}

void SpriteRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Asset("sprite", sprite);
    v.Field("color", color);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
}

const Mesh& SpriteRenderer::GetMesh() {
    const Sprite* s = sprite;
    int tw = s && s->texture ? s->texture->width : 0, th = s && s->texture ? s->texture->height : 0;
    if (s == builtSprite_ && (!s || (s->rect == builtRect_ && s->pivot == builtPivot_ && s->pixelsPerUnit == builtPpu_ &&
                                     flipX == builtFlipX_ && flipY == builtFlipY_ && tw == builtW_ && th == builtH_)))
        return mesh_;
    builtSprite_ = s;
    mesh_.Clear();
    mesh_.name = "Sprite";
    if (!s || !s->texture || tw <= 0 || th <= 0) return mesh_;
    builtRect_ = s->rect;
    builtPivot_ = s->pivot;
    builtPpu_ = s->pixelsPerUnit;
    builtFlipX_ = flipX;
    builtFlipY_ = flipY;
    builtW_ = tw;
    builtH_ = th;
    // A zero or negative value falls back to 100, which keeps the divisions below valid. A 64
    // pixel wide rect is then 0.64 units wide, and a pivot x of 0.5 puts its left edge at -0.32.
    float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f;
    float w = s->rect.width / ppu, h = s->rect.height / ppu;
    float x0 = -s->pivot.x * w, y0 = -s->pivot.y * h;
    float u0 = s->rect.x / float(tw), v0 = s->rect.y / float(th);
    float u1 = (s->rect.x + s->rect.width) / float(tw), v1 = (s->rect.y + s->rect.height) / float(th);
    // Flipping swaps texture coordinates instead of corners, so the triangle winding and the
    // quad's place around the pivot stay the same.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Vector3 p[4] = {{x0, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}, {x0 + w, y0, 0}};
    const Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    for (int i = 0; i < 4; ++i) {
        mesh_.vertices.push_back(p[i]);
        mesh_.normals.emplace_back(0, 0, -1);
        mesh_.uv.push_back(uv[i]);
    }
    mesh_.SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh_.RecalculateBounds();
    mesh_.MarkChanged();
    return mesh_;
}

// The const_cast is needed because asking for the bounds may rebuild the cached mesh.
Bounds SpriteRenderer::bounds() const {
    return const_cast<SpriteRenderer*>(this)->GetMesh().bounds().Transformed(transform()->localToWorldMatrix());
}

void SpriteRenderer::Collect(RenderCollector& c) {
    const Mesh& m = GetMesh();
    // A null sprite leaves the mesh empty, so this return also guards the sprite->texture access
    // below.
    if (m.vertices.empty()) return;
    Matrix4x4 model = transform()->localToWorldMatrix();
    Bounds wb = m.bounds().Transformed(model);
    if (!c.Visible(wb)) {
        c.culled++;
        return;
    }
    c.Add(&m, 0, sharedMaterial() ? sharedMaterial() : DefaultMaterial(), sprite->texture, DrawKind::Mesh, model, color,
          c.DepthOf(wb.center), sortingOrder);
}

}  // namespace engine
