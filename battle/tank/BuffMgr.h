#pragma once
// The tank's buffs. Their effects, timers and item pickups come with the buffs' issue; until
// then the manager only lists the buffs added by name, so "is the shield up" can be asked,
// and drops them at the ends of a stage.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

class BattleItemView;

class BuffMgr {
public:
    // Lists a buff by class name (once; a second add restarts it, which changes nothing yet).
    static void AddBuff(std::string_view buffType);
    // True when a buff of that class name is listed.
    static bool BuffExit(std::string_view name);
    // Ends the listed buffs; without `isForce` the permanent ones (the helper tanks) stay.
    static void RemoveAllBuff(bool isForce);
    // Returns the item pickups on the field to their pool (none exist yet).
    static void ClearProps() {}
    // Makes an item pickup granting `buffType`; no item exists yet, so nothing drops.
    static BattleItemView* CreatProps(std::string_view buffType) { (void)buffType; return nullptr; }
    // The item pickups lying on the field.
    static inline std::vector<engine::Ref<engine::GameObject>> propsList;

private:
    static std::vector<std::string>& Buffs();
};
