/*
 * Holds a texture it does not own, the path behind it and a uv window, and offers the texture's
 * own width and height as the preferred size.
 */
#pragma once
// A texture drawn into the rectangle through a uv rectangle (no sprite, no slicing).
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public MaskableGraphic {
    VT_COMPONENT(RawImage)
public:
    Texture2D* texture() const { return texture_; }
    void set_texture(Texture2D* t);
    const Rect& uvRect() const { return uvRect_; }
    void set_uvRect(const Rect& r);

    Texture2D* mainTexture() const override { return texture_; }
    bool drawsNothing() const override { return textureMissing_; }
    float preferredWidth() override { return texture_ ? float(texture_->width) : 0.0f; }
    float preferredHeight() override { return texture_ ? float(texture_->height) : 0.0f; }
    void Fields(FieldVisitor& v) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Texture2D* texture_ = nullptr;
    std::string texturePath_;
    // True only after Fields saw a path but got no texture.
    bool textureMissing_ = false;
    // The full texture by default; {0, 0, 0.5, 1} would pick its left half.
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
