/*
 * Applies the shop's three deals and their limits. LoadData turns the settings table into prices
 * and amounts, and LoadOtherModel then brings the saved moments and daily counts over from the
 * player record, so it has to run second. The deals check the module's copies, write the result to
 * the record, and read the count and date back after a spend. Diamonds and gold are paid through
 * the main menu module.
 */
#include "screens/shop/ShopNodeModule.h"

#include "battle/flow/BattleModel.h"
#include "engine/core/Application.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "framework/host/AppCallUm.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuModule.h"

VT_REGISTER_UI_MODULE(ShopNodeModule, 2);

using namespace engine;

namespace {
PlayerModel* Record() { return BattleModel::Instance()->GetPlayerModel(); }

// Null, empty and unreadable text all give the same very early date, so callers need no test of
// their own.
LocalDateTime DateOf(const std::optional<std::string>& text) {
    LocalDateTime t;  // 1 January of year 1
    if (text && !text->empty())
        if (auto p = GameClock::Parse(*text)) t = *p;
    return t;
}
}  // namespace

void ShopNodeModule::LoadData() {
    mainMenuModule = UIModuleMgr::Instance()->GetModule<MainMenuModule>();
    if (TextAsset* table = ResourceMgr::Load<TextAsset>(kTablePath)) {
        WholeWorldData::Parse(table->text, wholeWorldData);
    } else {
        Debug::LogError(std::string("ShopNodeModule: the table ") + kTablePath + " cannot be read; defaults are used");
    }
    // The slots by use: VideoDiamond holds videos a day and diamonds per video; DiamondGold the
    // price and the gold; OnlineGold the wait in seconds, the gold and the claims a day.
    addADSNumber = wholeWorldData.VideoDiamond[1];
    subBuyDiamond = wholeWorldData.DiamondGold[0];
    addBuyGold = wholeWorldData.DiamondGold[1];
    countDownTime = wholeWorldData.OnlineGold[0];
    addGetItNumber = wholeWorldData.OnlineGold[1];
    watchADS.Init(2, "give_ads_2", "give_no_ads_2");
}

void ShopNodeModule::LoadOtherModel() {
    PlayerModel* r = Record();
    if (!r) return;
    adsTime = DateOf(r->shopADSTime);
    // Stays empty for a missing, empty or unreadable date, and all three lead to a new full
    // countdown that is written back to the record.
    std::optional<LocalDateTime> next;
    if (r->freeGoldTime && !r->freeGoldTime->empty()) {
        next = GameClock::Parse(*r->freeGoldTime);
        if (!next) Debug::LogError("ShopNodeModule: freeGoldTime \"" + *r->freeGoldTime + "\" is no date; the countdown starts over");
    }
    if (next) {
        freeGoldTime = *next;
    } else {
        // A new record waits a full countdown for its first free gold.
        freeGoldTime = GameClock::AddSeconds(GameClock::Now(), countDownTime);
        r->freeGoldTime = GameClock::Format(freeGoldTime);
    }
    adsNumber = r->shopADSNumber;
    // Comes after the plain copies above because a refill may replace the count and date; both
    // checks then read the record again.
    CheckWatchADSTime();
    CheckOnlineGoldTime();
}

void ShopNodeModule::CheckWatchADSTime() {
    PlayerModel* r = Record();
    if (!r) return;
    DailyQuota::Refill(r->shopADSTime, r->shopADSNumber, wholeWorldData.VideoDiamond[0]);
    adsNumber = r->shopADSNumber;
    adsTime = DateOf(r->shopADSTime);
}

void ShopNodeModule::CheckOnlineGoldTime() {
    PlayerModel* r = Record();
    if (!r) return;
    DailyQuota::Refill(r->onlineGoldTime, r->onlineGoldNumber, wholeWorldData.OnlineGold[2]);
    onlineGoldNumber = r->onlineGoldNumber;
    onlineGoldTime = DateOf(r->onlineGoldTime);
}

bool ShopNodeModule::IsCanWatchADS() { return adsNumber > 0 && watchADS.IsCan(); }

bool ShopNodeModule::WatchADS(std::function<void()> actionUpdate) {
    if (!IsCanWatchADS()) return false;
    return watchADS.PlayWatch([this, actionUpdate = std::move(actionUpdate)](const EventArg&) {
        PlayerModel* r = Record();
        if (!r) return;
        // The record takes over the module's count before Spend works on it, and the module reads
        // the outcome back, so the two leave this block equal.
        r->shopADSNumber = adsNumber;
        DailyQuota::Spend(r->shopADSTime, r->shopADSNumber);
        adsNumber = r->shopADSNumber;
        adsTime = DateOf(r->shopADSTime);
        EventMgr::DispachEvent(EventName::SAVE_GAME);
        if (mainMenuModule) mainMenuModule->AddDiamond(addADSNumber);
        if (actionUpdate) actionUpdate();
        if (AppCallUm* um = AppCallUm::GetInstance()) um->VideoGetDiamond(r->isLoginToday);
    });
}

bool ShopNodeModule::BuyGold() {
    if (!mainMenuModule) return false;
    // Widened so that the subtraction cannot overflow an int. At a price of 10, 10 diamonds are
    // enough and 9 give -1 and are refused.
    if ((long long)mainMenuModule->GetDiamondNum() - subBuyDiamond < 0) return false;
    mainMenuModule->AddDiamond(-subBuyDiamond);
    mainMenuModule->AddGold(addBuyGold);
    if (AppCallUm* um = AppCallUm::GetInstance()) um->DiamondGetGold();
    return true;
}

// Positive while the moment lies ahead: 20 s into a 60 s wait it gives 40, and afterwards it falls
// below 0.
long long ShopNodeModule::GetCountDownTime() const { return GameClock::SecondsBetween(GameClock::Now(), freeGoldTime); }

bool ShopNodeModule::GetFreeGold() {
    PlayerModel* r = Record();
    // Both limits are tested before anything is changed, so a refused claim costs neither the wait
    // nor one of the day's claims.
    if (!r || onlineGoldNumber <= 0) return false;
    if (GetCountDownTime() > 0) return false;
    // Counted from the claim and not from the old deadline, so time spent not claiming earns no
    // extra gold.
    freeGoldTime = GameClock::AddSeconds(GameClock::Now(), countDownTime);
    r->freeGoldTime = GameClock::Format(freeGoldTime);
    if (mainMenuModule) mainMenuModule->AddGold(addGetItNumber);
    r->onlineGoldNumber = onlineGoldNumber;
    DailyQuota::Spend(r->onlineGoldTime, r->onlineGoldNumber);
    onlineGoldNumber = r->onlineGoldNumber;
    onlineGoldTime = DateOf(r->onlineGoldTime);
    if (AppCallUm* um = AppCallUm::GetInstance()) um->OnlineGetGold();
    return true;
}

// A video that can be watched goes first even when the gold is ready. With no claims left today, a
// finished countdown gives 0.
int ShopNodeModule::GetGuideType() {
    if (IsCanWatchADS()) return 1;
    if (onlineGoldNumber <= 0) return 0;
    if (GetCountDownTime() <= 0) return 2;
    return 0;
}
