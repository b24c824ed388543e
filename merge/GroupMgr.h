#pragma once
// The merge board's manager, bare for now: the flags and the top level the popups read, and
// the new-top-level step that opens them. The board itself (slots, drag, income) comes later.
#include "engine/core/MonoBehaviour.h"

class GroupMgr : public engine::MonoBehaviour {
    VT_COMPONENT(GroupMgr)
public:
    static inline engine::Ref<GroupMgr> instance;
    // The scene's one manager; null while there is none.
    static GroupMgr* Instance() { return instance.get(); }
    // Highest tank level on the board; 1 until the board is prepared.
    static inline int level = 1;

    bool isWelfare = false;        // a welfare offer is running
    bool isWelfareDialog = false;  // the welfare popup is open

    void Awake() override { instance = this; }

    // A merge made a tank of level m: when m is a new top level, the record keeps it and the
    // level-up popup opens, then the rating popup at odd levels 7 to 45 until the player rated.
    // `pos` is not used.
    void UpdateMaxLevel(int m_level, int pos);

    // Whether the rating popup follows the level-up popup at this new top level.
    static bool AsksForRating(int topLevel, bool rated);
};
