#pragma once
// What the board keeps per slot: its sign, its highlight, what stands in it and whether it
// is taking part in a merge.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"

struct CarData {
    engine::Ref<engine::GameObject> levelObj;   // slot child 0: the level sign
    engine::Ref<engine::TextMesh> levelText;    // the sign's "text_lv"
    engine::Ref<engine::GameObject> effObj;     // slot child 1: the highlight
    engine::Ref<engine::GameObject> carObject;  // the tank or box in the slot, or nothing
    bool status = false;                        // busy while merging
    engine::Vector3 panelPos{0.0f};             // the slot centre in the world
};

// Records of the board that nothing uses yet.
struct Car {
    int level = 0;
    int cost = 0;
};
struct GroupModel {
    int level = 0;
    int posLevel = 0;
};
