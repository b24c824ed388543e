#pragma once
// Scene-wide look: linear fog by distance and the ambient light of lit materials.
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static bool fog;
    static FogMode fogMode;  // only linear fog is drawn
    static Color fogColor;
    static float fogStartDistance;
    static float fogEndDistance;
    static float fogDensity;
    static Color ambientLight;
    static void Reset();
};

}  // namespace engine
