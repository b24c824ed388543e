/*
 * Defines the process-wide fog and ambient values with their defaults; Reset assigns the same
 * values again, so a default changed in one place must be changed in the other too.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::Linear;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;
float RenderSettings::fogDensity = 0.01f;
Color RenderSettings::ambientLight{0.4f, 0.4f, 0.4f, 1.0f};

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    fogDensity = 0.01f;
    ambientLight = {0.4f, 0.4f, 0.4f, 1.0f};
}

}  // namespace engine
