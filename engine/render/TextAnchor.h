#pragma once
// Where a block of text sits around its origin; shared by 3D text and the widgets' text.

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

}  // namespace engine
