// The shop's rules: the daily quotas on an injected clock, the free gold and its countdown,
// the guide pulses, the purchase and the video.
#include "MenuFixture.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/ShowMsgPanel.h"
#include "screens/shop/ShopNodeView.h"

using namespace vt_test;

class ShopTest : public MenuTest {
protected:
    // A record whose shop quotas were last refilled on `date` ("" for never), started `today`.
    void StartOn(const std::string& date, LocalDateTime today, int leftVideos = 2, int leftClaims = 3) {
        // The clock is set before the record is put in place, because the refill weighs the stored
        // date against today. The three quotas share one date, and their default leftovers 2, 3
        // and 1 all differ, so a counter read from the wrong field shows up.
        now = today;
        PlayerModel r = PlayerModel::NewRecord();
        r.shopADSTime = date;
        r.shopADSNumber = leftVideos;
        r.onlineGoldTime = date;
        r.onlineGoldNumber = leftClaims;
        r.upADSTime = date;
        r.upADSNumber = 1;
        NewRecord(r);
    }
};

// Only month and day count, not the time that has passed: two seconds across midnight refill the
// quotas, while two years between equal dates do not. Text that holds no date refills as well on 5
// March.
TEST_F(ShopTest, DailyQuotasRefillOnceWhenTheMonthOrDayDiffers) {
    struct Case {
        const char* stored;
        LocalDateTime today;
        bool refilled;
    } cases[] = {
        {"", {2025, 3, 5, 9, 0, 0}, true},                     // a new record on 5 March
        {"2023/12/17 08:00:00", {2025, 12, 17, 9, 0, 0}, false},  // same day of an earlier year
        {"", {2025, 1, 1, 9, 0, 0}, false},                    // empty = 1 January of year 1
        {"2025/03/04 23:59:59", {2025, 3, 5, 0, 0, 1}, true},
        {"no date at all", {2025, 3, 5, 9, 0, 0}, true},
    };
    for (const Case& c : cases) {
        StartOn(c.stored, c.today);
        ShopNodeModule* shop = Shop();
        SCOPED_TRACE(c.stored);
        // Without a refill the counters stay at the leftovers StartOn wrote; with one they come
        // from the tables. Module and record must agree either way.
        EXPECT_EQ(shop->adsNumber, c.refilled ? shop->wholeWorldData.VideoDiamond[0] : 2);
        EXPECT_EQ(Rec().shopADSNumber, shop->adsNumber);
        EXPECT_EQ(shop->onlineGoldNumber, c.refilled ? shop->wholeWorldData.OnlineGold[2] : 3);
        EXPECT_EQ(Upgrades()->GetADSNumber(), c.refilled ? shop->GetVideoUpgrade() : 1);
        // The stamp changes only together with a refill. Otherwise the stored text stays exactly
        // as it was, even when empty.
        if (c.refilled) EXPECT_EQ(*Rec().shopADSTime, GameClock::Format(c.today));
        else EXPECT_EQ(*Rec().shopADSTime, c.stored);
    }
}

TEST_F(ShopTest, AShopVideoSpendsOneStampsTodaySavesOnceAndPays) {
    // The stored date is earlier on the same day, so nothing refills and the count starts at 3.
    StartOn("2025/03/05 08:00:00", {2025, 3, 5, 10, 30, 0}, 3);
    int saves = 0;
    // The listener holds a reference to the local counter, so it has to be removed before the test
    // returns.
    EventMgr::AddEventListener(EventName::SAVE_GAME, this, [&](const EventArg&) { ++saves; });
    const int diamonds = Rec().diamond;
    int refreshed = 0;
    ASSERT_TRUE(Shop()->WatchADS([&] { ++refreshed; }));
    EXPECT_EQ(Shop()->adsNumber, 2);
    EXPECT_EQ(Rec().shopADSNumber, 2);
    EXPECT_EQ(*Rec().shopADSTime, "2025/03/05 10:30:00");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(Rec().diamond, diamonds + Shop()->addADSNumber);
    EventMgr::RemoveDialogAllEvent(this);

    // Only the module's counter is emptied, the record still says 2, so the refusal comes from the
    // module's own count.
    Shop()->adsNumber = 0;
    EXPECT_FALSE(Shop()->WatchADS(nullptr)) << "none left today";
    EXPECT_EQ(Rec().diamond, diamonds + Shop()->addADSNumber);
}

TEST_F(ShopTest, NoVideoReadyMeansNoVideoAndNoPay) {
    BootMenu(11, {false, 1.0, true});
    EXPECT_FALSE(Shop()->IsCanWatchADS());
    const int diamonds = Rec().diamond;
    EXPECT_FALSE(Shop()->WatchADS(nullptr));
    EXPECT_EQ(Rec().diamond, diamonds);
    // The two counts are compared with each other, since the starting quota is whatever the boot
    // filled in.
    EXPECT_EQ(Rec().shopADSNumber, Shop()->adsNumber);
}

TEST_F(ShopTest, FreeGoldAfterAFullCountdown) {
    // A new record waits a full countdown, then claims, then waits again.
    Shop()->countDownTime = 600;
    Shop()->freeGoldTime = GameClock::AddSeconds(now, 600);
    // Two claims are set in both the module and the record, enough for two payments and one
    // refusal.
    Shop()->onlineGoldNumber = 2;
    Rec().onlineGoldNumber = 2;
    const int gold = Rec().gold;
    // One second short of 600 is still refused; the claim opens when the countdown reaches exactly
    // 0.
    Advance(599);
    EXPECT_EQ(Shop()->GetCountDownTime(), 1);
    EXPECT_FALSE(Shop()->GetFreeGold());
    EXPECT_EQ(Rec().gold, gold);
    Advance(1);
    EXPECT_TRUE(Shop()->GetFreeGold());
    EXPECT_EQ(Rec().gold, gold + Shop()->addGetItNumber);
    EXPECT_EQ(Shop()->GetCountDownTime(), 600) << "the next countdown is full";
    EXPECT_EQ(*Rec().freeGoldTime, GameClock::Format(GameClock::AddSeconds(now, 600)));
    EXPECT_EQ(Rec().onlineGoldNumber, 1);
    EXPECT_EQ(*Rec().onlineGoldTime, GameClock::Format(now));
    Advance(600);
    EXPECT_TRUE(Shop()->GetFreeGold());
    // The third countdown runs out in full, so the refusal that follows can only be due to the
    // spent quota.
    Advance(600);
    EXPECT_EQ(Shop()->onlineGoldNumber, 0);
    EXPECT_FALSE(Shop()->GetFreeGold()) << "no claim left today";
    EXPECT_EQ(Rec().gold, gold + 2 * Shop()->addGetItNumber);
}

// The record keeps the moment the gold falls due, not the seconds left; those are worked out from
// the clock.
TEST_F(ShopTest, ANewRecordStartsWithAFullCountdownWrittenToTheRecord) {
    EXPECT_EQ(Shop()->GetCountDownTime(), Shop()->wholeWorldData.OnlineGold[0]);
    EXPECT_EQ(*Rec().freeGoldTime, GameClock::Format(GameClock::AddSeconds(now, Shop()->wholeWorldData.OnlineGold[0])));
}

// Whole days are taken off before formatting: 86459 is 86400 + 59 and shows 00:00:59, 90061 is
// 86400 + 3600 + 60 + 1 and shows 01:01:01. A wait of more than a day therefore looks shorter than
// it is.
TEST_F(ShopTest, CountdownTextDropsTheDays) {
    struct Case {
        long long seconds;
        const char* text;
    } cases[] = {{45296, "12:34:56"}, {86459, "00:00:59"}, {90061, "01:01:01"}, {0, "00:00:00"}, {59, "00:00:59"}};
    for (const Case& c : cases) EXPECT_EQ(ShopNodeView::FormatCountDown(c.seconds), c.text) << c.seconds;
}

// The result is 1 for a video left, else 2 for gold that is due with a claim left, else 0. Both
// deals start open and the steps close one condition at a time.
TEST_F(ShopTest, GuideTypePointsAtTheDealToTake) {
    ShopNodeModule* shop = Shop();
    shop->onlineGoldNumber = 3;
    shop->freeGoldTime = now;  // claimable
    shop->adsNumber = 1;
    EXPECT_EQ(shop->GetGuideType(), 1) << "a video beats the free gold";
    shop->adsNumber = 0;
    EXPECT_EQ(shop->GetGuideType(), 2);
    shop->freeGoldTime = GameClock::AddSeconds(now, 30);
    EXPECT_EQ(shop->GetGuideType(), 0) << "still counting";
    // The gold is due again here, so the missing claim alone turns the guide off.
    shop->freeGoldTime = now;
    shop->onlineGoldNumber = 0;
    EXPECT_EQ(shop->GetGuideType(), 0) << "no claim left";
}

// A balance equal to the price is enough. The second purchase meets 0 diamonds and must leave both
// balances alone.
TEST_F(ShopTest, BuyingGoldWithExactlyThePriceLeavesNoDiamonds) {
    Rec().diamond = Shop()->subBuyDiamond;
    const int gold = Rec().gold;
    EXPECT_TRUE(Shop()->BuyGold());
    EXPECT_EQ(Rec().diamond, 0);
    EXPECT_EQ(Rec().gold, gold + Shop()->addBuyGold);
    EXPECT_FALSE(Shop()->BuyGold());
    EXPECT_EQ(Rec().diamond, 0);
    EXPECT_EQ(Rec().gold, gold + Shop()->addBuyGold);
}

class ShopViewTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        UIMgr::Instance()->OpenPanel<MainMenuPanel>(0, true);
        menu = UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use menu and
        // view without checking them.
        ASSERT_NE(menu, nullptr);
        view = dynamic_cast<ShopNodeView*>(menu->GetNode("ShopNodeView"));
        ASSERT_NE(view, nullptr);
    }
    // Runs the click handlers directly; no touch passes through the event system.
    void Press(const char* b) { view->GetObject<engine::Button>(b)->onClick.Invoke(); }
    // The text of the message window, "" when none is shown.
    std::string Message() {
        ShowMsgPanel* p = UIMgr::Instance()->GetActiveUIPanel<ShowMsgPanel>();
        return p ? p->GetObject<engine::Text>("TxtMsg")->text() : "";
    }
    MainMenuPanel* menu = nullptr;
    ShopNodeView* view = nullptr;
};

TEST_F(ShopViewTest, RefusedDealsSayWhy) {
    Rec().diamond = 0;
    Press("BtnBuy");
    EXPECT_EQ(Message(), "Not enough diamond");
    // Needs no preparation, because a new record starts with its whole countdown still ahead.
    Press("BtnGetIt");
    EXPECT_EQ(Message(), "Get it at the end of the countdown");
    Shop()->adsNumber = 0;
    Press("BtnWatchADS");
    EXPECT_EQ(Message(), "No more free diamond today");
}

TEST_F(ShopViewTest, TheCountdownTicksEachSecondThenOffersTheGold) {
    Shop()->freeGoldTime = GameClock::AddSeconds(now, 3);
    // The due time was changed behind the view's back, so the label is refreshed by hand once.
    view->UpdateFreeGold();
    EXPECT_EQ(view->GetObject<engine::Text>("TxtGetItTime")->text(), "00:00:03");
    // Two clocks are at work: Advance moves the date the countdown is computed from, StepSeconds
    // runs the frames that redraw the label. Moving just one would leave the text wrong.
    Advance(1);
    StepSeconds(1.0);
    EXPECT_EQ(view->GetObject<engine::Text>("TxtGetItTime")->text(), "00:00:02");
    Advance(2);
    // Slightly more than two seconds of frames, so the last tick has certainly happened.
    StepSeconds(2.1);
    EXPECT_EQ(view->GetObject<engine::Text>("TxtGetItTime")->text(), "Get it");
    Shop()->adsNumber = 0;
    const int gold = Rec().gold;
    Press("BtnGetIt");
    EXPECT_EQ(Rec().gold, gold + Shop()->addGetItNumber);
    // The label shows the new countdown straight after the press, with no frame in between.
    EXPECT_EQ(view->GetObject<engine::Text>("TxtGetItTime")->text(), ShopNodeView::FormatCountDown(Shop()->countDownTime));
}

TEST_F(ShopViewTest, RefreshingTheTabAgainAndAgainKeepsOneLoopPerStar) {
    // The first calls bring the number of tweens to its resting level. If a refresh added a loop
    // without ending the old one, the next twenty would raise the count.
    for (int i = 0; i < 5; ++i) view->UpdateStar();
    const int once = engine::Tweens::ActiveCount();
    for (int i = 0; i < 20; ++i) view->UpdateStar();
    EXPECT_EQ(engine::Tweens::ActiveCount(), once);
}
