#pragma once
// An item pickup on the battle field: it falls, bounces and gives the tank the buff named by
// its type when touched. Only the fields a dropping ball sets exist yet; the motion and the
// pickup come with the items.
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

class BattleItemView : public engine::MonoBehaviour {
    VT_COMPONENT(BattleItemView)
public:
    float speedx = 0;
    float opposit = 0;
    float absSpeedx = 0;
    std::string type;

    void Speedx(float v) { speedx = v; absSpeedx = v < 0 ? -v : v; }
    void Speedy(float v) { speedy_ = v; }
    float Speedy() const { return speedy_; }
    // The buff class name the pickup grants.
    void Type(std::string_view v) { type = std::string(v); }

private:
    float speedy_ = 0;
};
