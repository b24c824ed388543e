#pragma once
// Clips the children to this object's rectangle; needs no graphic.
#include "engine/ui/UIClipper.h"

namespace engine {

class RectMask2D : public UIClipper {
    VT_COMPONENT(RectMask2D)
};

}  // namespace engine
