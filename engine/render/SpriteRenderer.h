#pragma once
// A sprite as a quad in the world: sprite size / pixelsPerUnit units, placed by its pivot,
// tinted by colour, optionally flipped.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
    VT_COMPONENT(SpriteRenderer)
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& o)
        : Renderer(o), sprite(o.sprite), color(o.color), flipX(o.flipX), flipY(o.flipY) {}

    Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;

    void Awake() override;
    void Fields(FieldVisitor& v) override;
    Bounds bounds() const override;
    void Collect(RenderCollector& c) override;
    static Material* DefaultMaterial();
    const Mesh& GetMesh();

private:
    Mesh mesh_;
    const Sprite* builtSprite_ = nullptr;
    Rect builtRect_;
    Vector2 builtPivot_{0.0f};
    float builtPpu_ = 0;
    bool builtFlipX_ = false, builtFlipY_ = false;
    int builtW_ = 0, builtH_ = 0;
};

}  // namespace engine
