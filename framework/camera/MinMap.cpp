/*
 * Sets a camera's field of view once, at start, from a design size and the current screen size. A
 * later change of the window's size does not update it.
 */
#include "framework/camera/MinMap.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

using namespace engine;

VT_REGISTER_COMPONENT(MinMap)

void MinMap::Fields(FieldVisitor& v) {
    v.Field("cam", cam);
    v.Field("width", width);
    v.Field("height", height);
}

// A 9 × 16 design on a 1080 × 2160 screen gives 5.625 / 0.5 = 11.25 degrees; on 1920 × 1080 the
// result is about 3.16, so the floor of 10 applies. Both heights must be nonzero.
float MinMap::FieldOfView(float designWidth, float designHeight, int screenWidth, int screenHeight) {
    const float screenAspect = float(screenWidth) / float(screenHeight);
    return std::max(10.0f, (designWidth / designHeight * 10.0f) / screenAspect);
}

void MinMap::Start() {
    // No window yet (or a collapsed one): keep the template's view rather than an infinite one.
    if (!cam || Screen::width() <= 0 || Screen::height() <= 0) return;
    cam->fieldOfView = FieldOfView(width, height, Screen::width(), Screen::height());
}
