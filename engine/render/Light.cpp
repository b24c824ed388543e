/*
 * Keeps one list of the enabled lights, filled and emptied by the enable and disable calls, from
 * which the light for lit materials is picked. The destructor also takes a light off the list, so
 * no dead pointer stays in it.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(Light)

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> v;
    return v;
}
}  // namespace

Light::~Light() { OnDisable(); }

void Light::Fields(FieldVisitor& v) {
    // Not "type": templates use that key for the component's class name.
    int t = int(type);
    v.Field("lightType", t);
    // A number outside 0 to 2 leaves the type as it was.
    if (t >= 0 && t <= 2) type = LightType(t);
    v.Field("color", color);
    v.Field("intensity", intensity);
}

void Light::OnEnable() {
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Light::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<Light*>& Light::enabledLights() { return Enabled(); }

// On equal intensity the strict comparison keeps the light that was enabled first.
Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : Enabled())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace engine
