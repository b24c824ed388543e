/*
 * Draws the rectangle as a single textured quad, and keeps the texture both as a pointer and as
 * the path it was requested by.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(RawImage)

void RawImage::set_texture(Texture2D* t) {
    texture_ = t;
    textureMissing_ = false;
    // A texture set from code has no path, so an earlier missing state ends here.
    texturePath_.clear();
    SetAllDirty();
}

void RawImage::set_uvRect(const Rect& r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    vh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uvRect_.xMin(), uvRect_.yMin(), uvRect_.xMax(), uvRect_.yMax(),
               color_);
}

void RawImage::Fields(FieldVisitor& v) {
    MaskableGraphic::Fields(v);
    v.Field("texture", texturePath_);
    v.Asset("texture", texture_);
    // An empty path does not count as missing; a path that yields no texture does, and
    // drawsNothing then reports it.
    textureMissing_ = !texturePath_.empty() && !texture_;
    if (textureMissing_) LogMissingOnce("RawImage texture", texturePath_);
    Vector4 uv(uvRect_.x, uvRect_.y, uvRect_.width, uvRect_.height);
    v.Field("uvRect", uv);
    uvRect_ = {uv.x, uv.y, uv.z, uv.w};
    SetVerticesDirty();
}

}  // namespace engine
