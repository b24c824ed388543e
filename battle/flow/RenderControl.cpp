#include "battle/flow/RenderControl.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(RenderControl)

engine::Ref<RenderControl> RenderControl::instance;

void RenderControl::Awake() {
    instance = this;
    light = gameObject()->GetComponent("Light");
}

void RenderControl::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void RenderControl::InitRender(int /*index*/) {}

std::span<const engine::MethodEntry> RenderControl::Methods() const {
    static const engine::MethodEntry methods[] = {VT_METHOD(RenderControl, ReseGudie)};
    return methods;
}

// Waits for the player record: there is no record to put back yet.
void RenderControl::ReseGudie() {}
