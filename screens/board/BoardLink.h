#pragma once
// The board operations the board's panels call, in one place: the overlay and the shop may
// run without a board on the scene, and then each call does nothing.
#include "merge/GroupMgr.h"

struct PlayerModel;

namespace BoardLink {

// The scene's board, or null.
GroupMgr* Board();

// Price of a tank level for the shop, by the board's price rule on the level's row and its
// purchases so far. 0 for a level the table lacks.
int ShopPrice(const PlayerModel& record, int level);
// Purchases of a level so far (an absent entry counts as 0).
int PurchaseCount(const PlayerModel& record, int level);
void CountPurchase(PlayerModel& record, int level);

// The first empty board slot (value 0), or -1.
int FirstEmptySlot(const PlayerModel& record);

// Levels the free upgrade adds (0 without a board).
int UpAddCount();
// A shop purchase of `level` into slot `pos`.
void AddCarByShop(int pos, int level);
// The video-paid tank of the shop.
void CreatFreeCar();
// The red dot of the board's shop button.
void RefreshRedDot();
// The free upgrade's tank replacement.
void UpdateCar();
// The first-game hint's step: 0 none, 1 or 2.
void SetFirstTip(int value);
int FirstTip();

}  // namespace BoardLink
