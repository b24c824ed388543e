// The board's car shop on its real template: locks, black pictures and shine by the highest
// level, the price rule, purchases and the free tank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardPanelsFixture.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "merge/QualityConfig.h"
#include "screens/board/CarShopPanel.h"

using namespace engine;

namespace {

// Each test opens the shop through the UI manager, changes the shared record, calls a row's
// handlers or raises events, and reads back the rows, the tips on the canvas and the counts of
// raised events. Set-up gives an empty board of twelve cells, highest level 9 and far more gold
// than the tests spend, so a test narrows only the condition it is about. The rows pick up a
// changed record when the panel is opened again or UPDATE_CARSHOP is raised, so one of the two has
// to come before the rows are checked.
class CarShopTest : public vt_test::BoardPanelsTest {
protected:
    void SetUp() override {
        BoardPanelsTest::SetUp();
        record->groupLevel = std::vector<int>(12, 0);
        record->level = 9;
        record->gold = 1000000;
    }
    // A failed EXPECT_NE still returns the pointer, because ASSERT macros work only in functions
    // that return void. The step runs one frame, so the opening animation has already begun when
    // the caller gets the panel.
    CarShopPanel* Open() {
        CarShopPanel* p = OpenPanel<CarShopPanel>("CarShopPanel");
        EXPECT_NE(p, nullptr);
        Step();
        return p;
    }
    // Levels count from 1 and the table from 0: Cost(3) reads entry 2.
    static int Cost(int level) { return ConfigMgr::Instance()->Get<QualityConfig>()[size_t(level - 1)].cost; }
    // Tips shown so far, by text.
    std::vector<std::string> Tips() {
        std::vector<std::string> out;
        // Tips are found among the canvas's direct children, in sibling order, so back() is the
        // newest while new tips are added last.
        Transform* layer = UIMgr::Instance()->CanvasTransform();
        for (int i = 0; i < layer->childCount(); ++i)
            if (Tip* t = layer->GetChild(i)->gameObject()->GetComponent<Tip>(); t && t->text) out.push_back(t->text->text());
        return out;
    }
};

TEST_F(CarShopTest, RowsFollowTheHighestLevel) {
    // lastBuyable is four levels below the top one and never under 0: top 9 gives 5, and top 4
    // gives 0, where no row can be bought.
    struct Case {
        int top;
        int lastBuyable;
    } cases[] = {{9, 5}, {14, 10}, {4, 0}, {25, 21}};
    CarShopPanel* p = Open();
    for (const Case& c : cases) {
        record->level = c.top;
        // Opening the panel while it is open refreshes the same rows; p and its list stay valid
        // over all four cases.
        UIMgr::Instance()->OpenPanel("CarShopPanel");
        ASSERT_EQ(p->itemList.size(), 25u);
        for (int lv = 1; lv <= 25; ++lv) {
            CarShopItem* row = p->itemList[size_t(lv - 1)].get();
            ASSERT_NE(row, nullptr);
            const bool buyable = lv <= c.lastBuyable;
            SCOPED_TRACE("top " + std::to_string(c.top) + " row " + std::to_string(lv));
            EXPECT_EQ(row->level, lv);
            EXPECT_EQ(row->text_lv->text(), "Lv." + std::to_string(lv));
            EXPECT_EQ(row->btn_buy->interactable(), buyable);
            EXPECT_EQ(row->text_buy->gameObject()->activeSelf(), buyable);
            EXPECT_EQ(row->coin->activeSelf(), buyable);
            EXPECT_EQ(row->text_unlock->gameObject()->activeSelf(), !buyable);
            EXPECT_EQ(row->btn_no->activeSelf(), !buyable);
            ASSERT_TRUE(row->img_car);
            // A row turns black only above the highest level: with top 9, row 9 keeps its colours
            // and row 10 is the first black one.
            const bool black = lv > c.top;
            EXPECT_FLOAT_EQ(row->img_car->color().r, black ? 0.0f : 1.0f);
            // The shine needs a reached level of 10 or more: top 14 lights rows 10 to 14, top 9
            // lights none.
            EXPECT_EQ(row->img_shan->activeSelf(), !black && lv >= 10);
            EXPECT_FALSE(row->btn_free->gameObject()->activeSelf()) << "nothing can deliver its tank";
        }
    }
    // The rows are made once.
    EXPECT_EQ(p->content->transform()->childCount(), 26) << "25 rows and the template";
}

TEST_F(CarShopTest, PriceGrowsFromTheSecondPurchaseAndReopeningShowsIt) {
    record->gold = 0;
    CarShopPanel* p = Open();
    CarShopItem* row = p->itemList[0].get();
    const int c = Cost(1);
    // The first purchase does not raise the price; each later one adds 8. After n purchases, n at
    // least 1, it is c + 8 * (n - 1), so the fifth leaves c + 32, checked after reopening.
    const int expect[] = {c, c, c + 8, c + 16, c + 24};
    for (int n = 0; n < 5; ++n) {
        // Each purchase spends all the gold, so every round sets the exact price anew, and the
        // event makes the button notice it.
        record->gold = expect[n];
        EventMgr::DispachEvent(EventName::UPDATE_CARSHOP);
        EXPECT_EQ(row->CalculateCost(), expect[n]) << n << " purchases";
        EXPECT_EQ(row->text_buy->text(), std::to_string(expect[n]));
        EXPECT_TRUE(row->btn_buy->interactable()) << "exact gold is enough";
        row->OnBuy();
        record->groupLevel = std::vector<int>(12, 0);  // room for the next
    }
    p->OnClose();
    // The panel goes inactive only when its closing animation ends, hence the wait before the
    // check.
    StepSeconds(0.5);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    UIMgr::Instance()->OpenPanel("CarShopPanel");
    EXPECT_EQ(row->text_buy->text(), std::to_string(c + 32));
}

TEST_F(CarShopTest, PurchaseChecksSpaceThenGold) {
    CarShopPanel* p = Open();
    CarShopItem* row = p->itemList[2].get();  // level 3
    const int price = Cost(3);

    // No cell is 0, so the board is full, and with plenty of gold the tip can come only from the
    // space check.
    record->groupLevel = std::vector<int>(12, 4);
    row->OnBuy();
    EXPECT_EQ(Tips(), std::vector<std::string>{"Not enough space"});
    EXPECT_EQ(record->gold, 1000000);

    // Cells 1 and 3 are empty, so space is no longer the obstacle and one missing coin decides.
    record->groupLevel = {5, 0, 3, 0, 2, 2, 2, 2, 2, 2, 2, 2};
    record->gold = price - 1;
    EventMgr::DispachEvent(EventName::UPDATE_CARSHOP);
    EXPECT_FALSE(row->btn_buy->interactable());
    EXPECT_TRUE(row->btn_no->activeSelf());
    // The direct call goes round the disabled button and reaches the handler's own gold check.
    row->OnBuy();
    EXPECT_EQ(Tips().back(), "Not enough gold coins");
    EXPECT_EQ(record->gold, price - 1);
    EXPECT_EQ(record->addCarCount, 0);
    EXPECT_EQ(Raised(EventName::SAVE_GAME), 0);

    record->gold = price;
    row->OnBuy();
    EXPECT_EQ(Tips().back(), "Purchases completed");
    EXPECT_EQ(record->gold, 0);
    EXPECT_EQ(record->addCarCount, 1);
    ASSERT_GE(record->carLevelCount.size(), 3u) << "the count list grows to the level";
    EXPECT_EQ(record->carLevelCount[2], 1);
    EXPECT_EQ(Raised(EventName::UPDATE_GOLD), 1);
    // One of the two was raised by the test above; the purchase itself raises the other.
    EXPECT_EQ(Raised(EventName::UPDATE_CARSHOP), 2);
    EXPECT_EQ(Raised(EventName::SAVE_GAME), 1);
    EXPECT_FALSE(row->btn_buy->interactable()) << "the rows recheck: no gold left";
}

TEST_F(CarShopTest, FreeTankAsksForAVideoOnlyWithRoomAndAReadyVideo) {
    CarShopPanel* p = Open();
    CarShopItem* row = p->itemList[0].get();
    struct Case {
        bool full, ready;
        int shows;
        bool tip;
    } cases[] = {{false, true, 1, false}, {true, true, 0, true}, {false, false, 0, false}};
    for (const Case& c : cases) {
        record->groupLevel = std::vector<int>(12, c.full ? 3 : 0);
        videoReady = c.ready;
        shows = 0;
        // Cleared each round, so a 0 afterwards shows that OnFree asked for nothing.
        AndroidCallGame::adsEventType = 0;
        // Earlier tips may still be on the canvas, so only the growth counts. A full board gives a
        // tip, while a video that is not ready gives neither tip nor show.
        const size_t tips = Tips().size();
        row->OnFree();
        EXPECT_EQ(shows, c.shows);
        EXPECT_EQ(AndroidCallGame::adsEventType, c.shows ? 4 : 0);
        EXPECT_EQ(Tips().size(), tips + (c.tip ? 1 : 0));
    }
    // The host answers on "give_ads_4", which the shop does not hear.
    record->groupLevel = std::vector<int>(12, 0);
    EventMgr::DispachEvent(EventName::GIVE_ADS_4);
    StepSeconds(0.5);
    EXPECT_EQ(record->groupLevel, std::vector<int>(12, 0));
    EXPECT_TRUE(p->gameObject()->activeSelf());
}

TEST_F(CarShopTest, OpensWithAPopAndClosesWithAShrink) {
    CarShopPanel* p = Open();
    Transform* frame = p->panel->transform();
    EXPECT_LT(frame->localScale().x, 0.3f);
    StepSeconds(0.3);
    // The pop overshoots to 1.1 before it settles at 1.
    EXPECT_NEAR(frame->localScale().x, 1.1f, 0.02f);
    StepSeconds(0.25);
    EXPECT_NEAR(frame->localScale().x, 1.0f, 1e-3f);
    p->btn_close->onClick.Invoke();
    StepSeconds(0.2);
    // Closing swells the frame to 1.2 first, and the panel is switched off only after the shrink
    // that follows.
    EXPECT_NEAR(frame->localScale().x, 1.2f, 0.02f);
    StepSeconds(0.25);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

}  // namespace
