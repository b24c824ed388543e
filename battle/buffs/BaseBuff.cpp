/*
 * Advances a timer owned by the calling buff and lets removal begin once.
 */
#include "battle/buffs/BaseBuff.h"

#include "engine/core/Time.h"

bool BaseBuff::Expired(float& timeTemp) const {
    timeTemp += engine::Time::deltaTime();
    return timeTemp > CdTime();
}

bool BaseBuff::BeginRemove() {
    if (removed_) return false;
    removed_ = true;
    return true;
}
