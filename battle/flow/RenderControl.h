#pragma once
// The scene's render hook: a stage start tells it the stage, and it has nothing to change yet.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Material;
}

class RenderControl : public engine::MonoBehaviour {
    VT_COMPONENT(RenderControl)
public:
    static engine::Ref<RenderControl> instance;
    // The scene's one manager; null while there is none.
    static RenderControl* Instance() { return instance.get(); }

    engine::Ref<engine::Component> light;  // the light of this object, when it has one
    // Kept for the scenes' templates; no operation reads them.
    std::vector<engine::Ref<engine::GameObject>> senceTemplate;
    std::vector<engine::Ref<engine::GameObject>> renderItems;
    int oldindex = -1;
    bool hassky = false;
    engine::Material* skybox = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Per-stage render hook, called with the stage id or the map's render index.
    void InitRender(int index);
    // Puts the player back before the first battle's guide (a template button may call it).
    void ReseGudie();

    std::span<const engine::MethodEntry> Methods() const override;
};
