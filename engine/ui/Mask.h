#pragma once
// Clips the children to the rectangle of this object's graphic (scroll view viewports).
// With showMaskGraphic off the graphic itself is not drawn but still takes presses.
#include "engine/ui/UIClipper.h"

namespace engine {

class Mask : public UIClipper {
    VT_COMPONENT(Mask)
public:
    bool showMaskGraphic = true;
    bool drawsOwnGraphic() const override { return showMaskGraphic; }
    void Fields(FieldVisitor& v) override {
        UIClipper::Fields(v);
        v.Field("showMaskGraphic", showMaskGraphic);
    }
};

}  // namespace engine
