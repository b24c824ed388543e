#pragma once
// An item pickup on the battle field: it falls, bounces for ever to the same height between
// the walls, and gives the tank the buff named by its type when the tank touches it.
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Renderer;
}

class BattleItemView : public engine::MonoBehaviour {
    VT_COMPONENT(BattleItemView)
public:
    float speedx = 0;
    float opposit = 0;   // bounce speed: half the first ball level's
    float absSpeedx = 0;
    std::string type;    // buff class name
    engine::GameObject* effStarsTemplate = nullptr;  // "Effect/prefab/Stars01"

    void Speedx(float v) { speedx = v; absSpeedx = v < 0 ? -v : v; }
    float Speedx() const { return speedx; }
    void Speedy(float v) { speedy_ = v; }
    float Speedy() const { return speedy_; }
    // Stores the buff class name and shows its picture "BattleItem/" + type.
    void Type(std::string_view v);

    // Per-drop reset of the bounce speed.
    void OnInit();

    // The bounce speed of an item: half of the first ball level's.
    static float BounceSpeed();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    float speedy_ = 0;
    engine::Ref<engine::Renderer> icon_;  // the renderer that shows the picture
};
