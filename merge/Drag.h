#pragma once
// A board tank under the finger. Press picks it up (drawn on the drag layer above the board),
// each held frame it follows the finger over the drag plane, and the release decides by the
// trigger it stands in: a tank of the same level merges, another level swaps, an empty slot
// takes it, the bin buys it back, and anything else sends it home.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/Physics.h"

class GroupMgr;

class Drag : public engine::MonoBehaviour {
    VT_COMPONENT(Drag)
public:
    static constexpr int kDragLayer = 30;
    static constexpr int kPlaneMask = 1 << 8;

    int index = 0;
    int targetIndex = 0;
    int level = 0;
    int targetLevel = 0;
    std::string TriggerType;  // "", a free slot's number, or "delete"
    bool canMove = false;
    engine::Ray clickRay{};
    engine::RaycastHit clickPoint{}, posPoint{};
    int mask = kPlaneMask;
    float speed = 100.0f;
    engine::Vector3 old{0.0f};
    engine::Vector3 carPos{0.0f};
    engine::Ref<engine::GameObject> targetCar;

    // The board placed the tank in slot m_index.
    void ReStart(int m_index);

    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool Busy(GroupMgr& g, int slot) const;
    void Back();
    void SetLayer(int layer);
    void Swap(GroupMgr& g);
    void Merge(GroupMgr& g);
    void Move(GroupMgr& g);
    void Recycle(GroupMgr& g);
    bool hasPlaneHit_ = false;
};
