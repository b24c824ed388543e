#pragma once
// The income ticker over one board slot: every 4.5 to 5.5 s (first after 3 s) the tank in the
// slot earns its level's `Online` gold times the welfare multiplier, shown as a rising
// "+ $..." text. Empty slots and boxes earn nothing and keep the rhythm. It runs in battles too.
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"

namespace engine {
class MeshRenderer;
}

class ShowGold : public engine::MonoBehaviour {
    VT_COMPONENT(ShowGold)
public:
    static inline std::function<float(float, float)> drawPause;

    int index = 0;
    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::MeshRenderer> mesh;
    int level = 0;
    int gold = 0;
    float time = 0.0f;
    engine::Sequence act;

    void Awake() override;
    void OnDestroy() override { act.Kill(); }
    void Fields(engine::FieldVisitor& v) override;

    void Payout();
};
