#pragma once
// A sprite (or a plain rectangle when it has none) drawn simple, nine-sliced or filled.
// A sprite that was named but could not be found draws nothing.
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public MaskableGraphic {
    VT_COMPONENT(Image)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 90: 0 bottom
    // left, 1 top left, 2 top right, 3 bottom right; radial 180 and 360: 0 bottom, 1 left (180)
    // or right (360), 2 top, 3 right (180) or left (360).

    Sprite* sprite() const { return sprite_; }
    void set_sprite(Sprite* s);
    Type type() const { return type_; }
    void set_type(Type t);
    bool preserveAspect() const { return preserveAspect_; }
    void set_preserveAspect(bool b);
    bool fillCenter() const { return fillCenter_; }
    void set_fillCenter(bool b);
    FillMethod fillMethod() const { return fillMethod_; }
    void set_fillMethod(FillMethod m);
    int fillOrigin() const { return fillOrigin_; }
    void set_fillOrigin(int o);
    bool fillClockwise() const { return fillClockwise_; }
    void set_fillClockwise(bool c);
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float f);
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void set_pixelsPerUnitMultiplier(float m);

    Texture2D* mainTexture() const override { return sprite_ ? sprite_->texture : nullptr; }
    bool drawsNothing() const override { return spriteMissing_; }
    float preferredWidth() override;
    float preferredHeight() override;
    // Size the rectangle to the sprite's size.
    void SetNativeSize();

    void Fields(FieldVisitor& v) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Rect DrawingRect() const;
    void Simple(VertexHelper& vh, const Rect& r);
    void Sliced(VertexHelper& vh, const Rect& r);
    void Filled(VertexHelper& vh, const Rect& r);
    Rect SpriteUV() const;
    float PixelsToUnits() const;

    Sprite* sprite_ = nullptr;
    std::string spritePath_;
    bool spriteMissing_ = false;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    float ppuMultiplier_ = 1.0f;
};

}  // namespace engine
