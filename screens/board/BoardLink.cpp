/*
 * Answers the shop's questions about prices, purchase counts and empty slots from the player
 * record, and passes board actions on to the scene's GroupMgr. The record functions need no board,
 * while the forwarding ones look the board up at each call and do nothing, or return 0, when it is
 * null.
 */
#include "screens/board/BoardLink.h"

#include <algorithm>

#include "framework/core/ConfigMgr.h"
#include "framework/core/PlayerModel.h"
#include "merge/QualityConfig.h"

namespace BoardLink {

GroupMgr* Board() { return GroupMgr::Instance(); }

// The subtraction wraps to a huge index for level 0, so `level >= 1` is tested before the index is
// used.
int PurchaseCount(const PlayerModel& record, int level) {
    const size_t i = size_t(level - 1);
    return level >= 1 && i < record.carLevelCount.size() ? record.carLevelCount[i] : 0;
}

// The list grows only as far as needed: the first purchase of level 5 on a list of two entries
// resizes it to five, with zeros between, and entry 4 becomes 1.
void CountPurchase(PlayerModel& record, int level) {
    if (level < 1) return;
    if (record.carLevelCount.size() < size_t(level)) record.carLevelCount.resize(size_t(level), 0);
    ++record.carLevelCount[size_t(level - 1)];
}

int ShopPrice(const PlayerModel& record, int level) {
    const auto& rows = ConfigMgr::Instance()->Get<QualityConfig>();
    if (level < 1 || level > int(rows.size())) return 0;
    return GroupMgr::ShopPrice(rows[size_t(level - 1)].cost, PurchaseCount(record, level));
}

// Only the value 0 matches, so a gift box (-1) counts as an occupied slot.
int FirstEmptySlot(const PlayerModel& record) {
    auto it = std::find(record.groupLevel.begin(), record.groupLevel.end(), 0);
    return it == record.groupLevel.end() ? -1 : int(it - record.groupLevel.begin());
}

int UpAddCount() { return Board() ? Board()->upAddCount : 0; }
void AddCarByShop(int pos, int level) {
    if (GroupMgr* b = Board()) b->AddCarByShop(pos, level);
}
void CreatFreeCar() {
    if (GroupMgr* b = Board()) b->CreatFreeCar();
}
void RefreshRedDot() {
    if (GroupMgr* b = Board()) b->HasShopCar();
}
void UpdateCar() {
    if (GroupMgr* b = Board()) b->UpdateCar();
}
void SetFirstTip(int value) {
    if (GroupMgr* b = Board()) b->firstTip = value;
}
int FirstTip() { return Board() ? Board()->firstTip : 0; }

}  // namespace BoardLink
