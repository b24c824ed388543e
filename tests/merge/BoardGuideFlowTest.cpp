// The board guide worked by a scripted finger on the real board: the veil lets presses through
// its hole only, and the board's events walk the guide's three steps to its end.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/ui/RectTransform.h"
#include "screens/board/CarShopPanel.h"
#include "screens/board/GroupGuidePanel.h"

using namespace engine;

namespace {

class BoardGuideFlowTest : public vt_test::BoardTest {
protected:
    GroupGuidePanel* Guide() {
        Transform* t = UIMgr::Instance()->CanvasTransform()->Find("GroupGuidePanel");
        return t ? t->gameObject()->GetComponent<GroupGuidePanel>() : nullptr;
    }
    Vector2 ButtonPoint(const char* name) {
        GameObject* b = GameObject::Find(std::string("BottomBtn/") + name);
        EXPECT_NE(b, nullptr) << name;
        return b ? Screen(b->transform()->position()) : Vector2(0.0f);
    }
    void Tap(Vector2 at) {
        ScriptedInput::Play(InputScript().Tap(at).Wait(3));
        for (int f = 0; f < 60 && !ScriptedInput::idle(); ++f) App::Step(1.0 / 60.0);
        Run(0.3);
    }
};

TEST_F(BoardGuideFlowTest, ANewPlayerAddsMergesAndPlaysThroughTheHole) {
    Record().isCommonGuide = false;
    Prepare({}, 1, true);
    Run(0.2);
    GroupGuidePanel* guide = Guide();
    ASSERT_NE(guide, nullptr) << "the board opened its guide";
    EXPECT_EQ(guide->shownStep, 1);

    // Outside the hole the veil takes the press: the shop stays shut.
    Tap(ButtonPoint("carShop"));
    EXPECT_FALSE(PanelOpen("CarShopPanel"));
    EXPECT_EQ(Slots(), std::vector<int>(12, 0));

    Tap(ButtonPoint("add"));
    Tap(ButtonPoint("add"));
    EXPECT_EQ(Slots()[0], 1);
    EXPECT_EQ(Slots()[1], 1);
    EXPECT_EQ(guide->shownStep, 2);

    DragSlot(0, 1);
    EXPECT_EQ(Slots()[1], 2) << "the two merged";
    EXPECT_EQ(Slots()[0], 0);
    EXPECT_EQ(guide->shownStep, 3);

    EventMgr::DispachEvent(EventName::GROUP_GUIDE, 5);
    EXPECT_EQ(guide->shownStep, 3) << "an unknown step changes nothing";
    EXPECT_TRUE(guide->gameObject()->activeSelf());

    heard.clear();
    // The new top level's popup came over the board: the player closes it first.
    EXPECT_TRUE(PanelOpen("MaxUpPanel"));
    UIMgr::Instance()->ClosePanel("MaxUpPanel");
    Run(0.1);
    Tap(ButtonPoint("play"));
    EXPECT_FALSE(guide->gameObject()->activeSelf()) << "Play ends the guide";
    EXPECT_TRUE(g->isTurn || g->isPlay) << "the camera swings to the battle";
    Run(3.0);
    EXPECT_EQ(Heard(EventName::START_CHAPTER), 1);
}

}  // namespace

namespace {

// The car shop over the real board: a purchase lands in the first empty slot.
class BoardShopFlowTest : public vt_test::BoardTest {};

TEST_F(BoardShopFlowTest, APurchaseFillsTheFirstEmptySlot) {
    Prepare({5, 0, 3, 0, 2, 2, 2, 2, 2, 2, 2, 2}, 9, false);
    g->GoCarShop();
    Run(0.6);
    Transform* t = UIMgr::Instance()->CanvasTransform()->Find("CarShopPanel");
    ASSERT_NE(t, nullptr);
    CarShopPanel* shop = t->gameObject()->GetComponent<CarShopPanel>();
    ASSERT_EQ(shop->itemList.size(), 25u);
    CarShopItem* row = shop->itemList[2].get();
    Record().gold = row->CalculateCost();
    heard.clear();
    row->OnBuy();
    EXPECT_EQ(Slots(), (std::vector<int>{5, 3, 3, 0, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Record().gold, 0);
    EXPECT_TRUE(g->carDatas[1].carObject) << "the tank stands on the board";
    EXPECT_EQ(Heard(EventName::SAVE_GAME), 1);
    EXPECT_EQ(Tips("Purchases completed"), 1);
    EXPECT_FALSE(PanelOpen("MaxUpPanel")) << "a bought tank is never a new top level";
}

}  // namespace
