/*
 * Builds the mesh of a sprite image: a plain quad, a nine-part frame with fixed borders, or a
 * partly filled shape. Setters store a value and mark the mesh dirty; the base class later calls
 * OnPopulateMesh, which takes the rectangle from DrawingRect and hands it to Simple, Sliced or
 * Filled. All three take texture coordinates from SpriteUV and colour from color_. The preferred
 * size comes from the sprite alone, so changing the sprite also dirties the layout.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

VT_REGISTER_COMPONENT(Image)

void Image::set_sprite(Sprite* s) {
    // Setting null on an image whose sprite was not found must still go through, to clear the
    // missing flag and the stored path.
    if (s == sprite_ && !spriteMissing_) return;
    sprite_ = s;
    spriteMissing_ = false;
    spritePath_.clear();
    SetAllDirty();
}
void Image::set_type(Type t) {
    if (t == type_) return;
    type_ = t;
    SetVerticesDirty();
}
void Image::set_preserveAspect(bool b) {
    if (b == preserveAspect_) return;
    preserveAspect_ = b;
    SetVerticesDirty();
}
void Image::set_fillCenter(bool b) {
    if (b == fillCenter_) return;
    fillCenter_ = b;
    SetVerticesDirty();
}
void Image::set_fillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::set_fillOrigin(int o) {
    if (o == fillOrigin_) return;
    fillOrigin_ = o;
    SetVerticesDirty();
}
void Image::set_fillClockwise(bool c) {
    if (c == fillClockwise_) return;
    fillClockwise_ = c;
    SetVerticesDirty();
}
void Image::set_fillAmount(float f) {
    // NaN is replaced before the comparison; it never equals itself, so it would dirty the mesh on
    // each call.
    f = std::isfinite(f) ? Mathf::Clamp01(f) : 0.0f;
    if (f == fillAmount_) return;
    fillAmount_ = f;
    SetVerticesDirty();
}
void Image::set_pixelsPerUnitMultiplier(float m) {
    // The lower limit keeps the division by this multiplier in Sliced finite.
    m = std::isfinite(m) ? std::max(0.01f, m) : 1.0f;
    if (m == ppuMultiplier_) return;
    ppuMultiplier_ = m;
    SetVerticesDirty();
}

float Image::PixelsToUnits() const {
    // Sprite pixels per canvas unit, against the reference 100 pixels per unit.
    float ppu = sprite_ && sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.0f;
    return ppu / 100.0f;
}

// A sprite 200 pixels wide at 50 pixels per unit has a ratio of 0.5 and asks for 400 units.
float Image::preferredWidth() { return sprite_ ? sprite_->rect.width / PixelsToUnits() : 0.0f; }
float Image::preferredHeight() { return sprite_ ? sprite_->rect.height / PixelsToUnits() : 0.0f; }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    // With both anchors at one point, sizeDelta is the size itself and not an addition to the
    // parent's span.
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(Vector2(preferredWidth(), preferredHeight()));
}

Rect Image::SpriteUV() const {
    if (!sprite_ || !sprite_->texture || sprite_->texture->width <= 0 || sprite_->texture->height <= 0) return {0, 0, 1, 1};
    float w = float(sprite_->texture->width), h = float(sprite_->texture->height);
    // A sprite at x = 64, 32 pixels wide, in a 256 pixel texture starts at u = 0.25 and spans
    // 0.125.
    return {sprite_->rect.x / w, sprite_->rect.y / h, sprite_->rect.width / w, sprite_->rect.height / h};
}

// Needs a RectTransform; OnPopulateMesh checks for one before calling.
Rect Image::DrawingRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect_ || !sprite_ || sprite_->rect.width <= 0 || sprite_->rect.height <= 0 || r.width <= 0 ||
        r.height <= 0)
        return r;
    float spriteRatio = sprite_->rect.width / sprite_->rect.height;
    float rectRatio = r.width / r.height;
    Vector2 pv = rectTransform()->pivot();
    // A 200x100 sprite in a 100x100 rectangle has ratio 2 against 1, so the height drops to 50.
    // The spare 50 is split by the pivot: 0.5 moves the image up by 25, and 0 leaves it at the
    // bottom.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pv.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pv.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    if (!rectTransform()) return;
    Rect r = DrawingRect();
    // Also protects Filled, which divides by both sides.
    if (r.width <= 0 || r.height <= 0) return;
    switch (type_) {
        case Type::Sliced: Sliced(vh, r); break;
        case Type::Filled: Filled(vh, r); break;
        default: Simple(vh, r); break;
    }
}

void Image::Simple(VertexHelper& vh, const Rect& r) {
    Rect uv = SpriteUV();
    vh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax(), color_);
}

void Image::Sliced(VertexHelper& vh, const Rect& r) {
    if (!sprite_ || sprite_->border == Vector4(0.0f)) return Simple(vh, r);
    Rect uv = SpriteUV();
    Vector4 bpx = sprite_->border;  // left, bottom, right, top in sprite pixels
    // A larger multiplier makes thinner borders: 20 sprite pixels at ratio 1 and multiplier 2
    // become 10 units.
    float k = 1.0f / (PixelsToUnits() * ppuMultiplier_);
    Vector4 b = bpx * k;
    // Borders larger than the rectangle shrink together.
    float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
    // Borders of 30 and 30 in a height of 40 are scaled by 2/3 to about 20 each, which leaves no
    // middle row; the loop below skips such empty cells.
    float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    float sw = sprite_->rect.width, sh = sprite_->rect.height;
    float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    // The texture cuts use the unscaled border, so a shrunken border shows its whole artwork
    // squeezed, not cropped.
    float us[4] = {uv.xMin(), uv.xMin() + uv.width * (bpx.x / sw), uv.xMax() - uv.width * (bpx.z / sw), uv.xMax()};
    float vs[4] = {uv.yMin(), uv.yMin() + uv.height * (bpx.y / sh), uv.yMax() - uv.height * (bpx.w / sh), uv.yMax()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1 && !fillCenter_) continue;
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            vh.AddRect(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], color_);
        }
}

namespace {
// Where a ray from `c` at `angle` degrees leaves the rectangle.
Vector2 Exit(const Rect& r, const Vector2& c, float angle) {
    float a = angle * Mathf::Deg2Rad;
    Vector2 d(std::cos(a), std::sin(a));
    // The nearest side in the ray's direction wins. From the centre of a 100x40 rectangle at 45
    // degrees, the right side is about 70.7 away and the top about 28.3, so the ray leaves at (20,
    // 20) from the centre.
    float t = INFINITY;
    // The small margin matters when the centre lies on an edge. Rounding gives a ray along that
    // edge a tiny sideways part, which would otherwise hit the edge at once and return the centre
    // instead of the far corner.
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (!std::isfinite(t) || t < 0) t = 0;
    Vector2 p = c + d * t;
    return {Mathf::Clamp(p.x, r.xMin(), r.xMax()), Mathf::Clamp(p.y, r.yMin(), r.yMax())};
}
}  // namespace

void Image::Filled(VertexHelper& vh, const Rect& r) {
    if (fillAmount_ <= 0.0f) return;
    Rect uv = SpriteUV();
    // Maps a position in the full rectangle to the sprite, so a partial fill cuts the picture off
    // instead of squeezing it.
    auto uvAt = [&](float x, float y) {
        return Vector2(uv.xMin() + uv.width * (x - r.xMin()) / r.width, uv.yMin() + uv.height * (y - r.yMin()) / r.height);
    };
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
        if (fillMethod_ == FillMethod::Horizontal) {
            // At width 200 and amount 0.25 this is 50 units, taken from the right for origin 1 and
            // from the left for other values.
            float w = r.width * fillAmount_;
            if (fillOrigin_ == 1) x0 = x1 - w;
            else x1 = x0 + w;
        } else {
            float h = r.height * fillAmount_;
            if (fillOrigin_ == 1) y0 = y1 - h;
            else y1 = y0 + h;
        }
        Vector2 a = uvAt(x0, y0), b = uvAt(x1, y1);
        vh.AddRect(x0, y0, x1, y1, a.x, a.y, b.x, b.y, color_);
        return;
    }
    // Radial: the part of the rectangle inside a sector around a centre, as a triangle fan.
    int o = ((fillOrigin_ % 4) + 4) % 4;
    Vector2 c;
    float start, total;
    float cw = fillClockwise_ ? 1.0f : -1.0f;
    if (fillMethod_ == FillMethod::Radial360) {
        c = r.center();
        const float dirs[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        // The index was wrapped into 0 to 3, so an origin of -1 reads entry 3.
        start = dirs[o];
        total = 360.0f;
    } else if (fillMethod_ == FillMethod::Radial180) {
        const Vector2 centres[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                                    {r.xMax(), r.center().y}};
        const float inward[4] = {90.0f, 0.0f, -90.0f, 180.0f};  // bottom, left, top, right
        c = centres[o];
        // Starts half the sweep to one side of the inward direction. From the bottom, clockwise,
        // that is 90 + 90 = 180 degrees, and the fill turns over the top to 0.
        start = inward[o] + 90.0f * cw;
        total = 180.0f;
    } else {
        const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        const float inward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        c = corners[o];
        start = inward[o] + 45.0f * cw;
        total = 90.0f;
    }
    float sweep = total * fillAmount_;
    float dir = -cw;  // clockwise turns to smaller angles
    struct P {
        float off;
        Vector2 p;
    };
    // Two end points and at most four corners need six places.
    P pts[8];
    int n = 0;
    pts[n++] = {0.0f, Exit(r, c, start)};
    const Vector2 rc[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (const Vector2& k : rc) {
        Vector2 d = k - c;
        // In the quarter fill the centre is itself a corner and has no direction.
        if (glm::dot(d, d) < 1e-8f) continue;
        float ang = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Measures how far along the sweep a corner lies. For a square filled clockwise from the
        // bottom, start is -90 and dir is -1: the bottom left corner at -135 gives 45, and the
        // bottom right at -45 gives -45, which wraps to 315. A half fill sweeps 180, so it keeps
        // the first and drops the second.
        float off = Mathf::Repeat((ang - start) * dir, 360.0f);
        // Corners that coincide with an end of the sweep are left out, as they would add triangles
        // without area.
        if (off > 1e-4f && off < sweep - 1e-4f) pts[n++] = {off, k};
    }
    // The corners come in fixed order, not sweep order, and an unsorted fan would overlap itself.
    // The start point at index 0 stays in place.
    for (int i = 2; i < n; ++i)  // at most four corners: a plain insertion sort
        for (int j = i; j > 1 && pts[j].off < pts[j - 1].off; --j) std::swap(pts[j], pts[j - 1]);
    // Added after sorting because it has the largest offset. In a full circle it meets the start
    // point and closes the shape.
    pts[n++] = {sweep, Exit(r, c, start + dir * sweep)};
    int ci = vh.currentVertCount();
    Vector2 cuv = uvAt(c.x, c.y);
    vh.AddVert(Vector3(c, 0.0f), color_, cuv);
    for (int i = 0; i < n; ++i) vh.AddVert(Vector3(pts[i].p, 0.0f), color_, uvAt(pts[i].p.x, pts[i].p.y));
    // Indices count from ci, so vertices already in the helper do not matter. Four rim points give
    // three triangles that share the centre.
    for (int i = 0; i + 1 < n; ++i) vh.AddTriangle(ci, ci + 1 + i, ci + 2 + i);
}

void Image::Fields(FieldVisitor& v) {
    MaskableGraphic::Fields(v);
    // The path is kept so a sprite that cannot be found can be told from no sprite at all.
    v.Field("sprite", spritePath_);
    v.Asset("sprite", sprite_);
    spriteMissing_ = !spritePath_.empty() && !sprite_;
    if (spriteMissing_) LogMissingOnce("Image sprite", spritePath_);
    int t = int(type_), m = int(fillMethod_);
    // "type" names the component class in a template, so the image's kind has its own key.
    v.Field("imageType", t);
    v.Field("fillMethod", m);
    // Numbers outside the known range fall back to a usable kind before the cast.
    type_ = t >= 0 && t <= 3 ? Type(t) : Type::Simple;
    fillMethod_ = m >= 0 && m <= 4 ? FillMethod(m) : FillMethod::Radial360;
    v.Field("preserveAspect", preserveAspect_);
    v.Field("fillCenter", fillCenter_);
    v.Field("fillOrigin", fillOrigin_);
    v.Field("fillClockwise", fillClockwise_);
    float f = fillAmount_;
    v.Field("fillAmount", f);
    // A non-finite amount becomes 1 here, whereas set_fillAmount turns it into 0.
    fillAmount_ = std::isfinite(f) ? Mathf::Clamp01(f) : 1.0f;
    v.Field("pixelsPerUnitMultiplier", ppuMultiplier_);
    if (!std::isfinite(ppuMultiplier_) || ppuMultiplier_ < 0.01f) ppuMultiplier_ = 1.0f;
    SetAllDirty();
}

}  // namespace engine
