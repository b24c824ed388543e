// The menu window through its buttons: which tab is open, where the strip goes, which nodes
// are exited and refreshed, the switches and the settings fold-out.
#include "MenuFixture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace vt_test;
using namespace engine;

namespace {

// Stands in for the stage map's node: it records what the window asks of it.
class MenuStageSpy : public UIBase {
    VT_COMPONENT(MenuStageSpy)
public:
    using UIBase::OnReset;
    // The fallback -99 lies outside the tab numbers and the -1 the tests expect, so it cannot pass
    // for a real previous tab in the log.
    void OnReset(const EventArg& arg) override { calls->push_back("reset " + std::to_string(arg.AsInt(-99))); }
    // Logged without a number, so the list shows which of the two reset overloads the window
    // chose.
    void OnReset() override { calls->push_back("reset"); }
    void OnExit() override { calls->push_back("exit"); }
    void OnUpdateAnimation() override { calls->push_back("animate"); }
    // Calls are kept in the order they arrive; the tests compare the whole list where an extra
    // call would matter, and only its last entry elsewhere.
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};
VT_REGISTER_COMPONENT(MenuStageSpy)

}  // namespace

class MainMenuPanelTest : public MenuTest {
protected:
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
    // Callers therefore repeat the null check with ASSERT before they use the pointer.
    MainMenuPanel* Open() {
        UIMgr::Instance()->OpenPanel<MainMenuPanel>(true);
        MainMenuPanel* p = UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>();
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Puts the spy in the stage node's place.
    MenuStageSpy* Spy(MainMenuPanel* p) {
        Transform* node = p->transform()->Find("NodeView_M/StageHolder/StageNodeView_PN");
        EXPECT_NE(node, nullptr);
        auto* spy = node->gameObject()->AddComponent<MenuStageSpy>();
        // The old entry is erased before the spy goes in under the same name, so the window's list
        // holds one stage node. The real component stays on its object. The spy hears only what
        // happens after this point, not the opening itself.
        std::erase_if(p->nodeUIBase, [](auto& e) { return e.first == "StageNodeView"; });
        p->nodeUIBase.emplace_back("StageNodeView", Ref<UIBase>(spy));
        return spy;
    }
    // A missing button ends this helper but not the test that called it, which is why the button's
    // name is printed with the failure.
    void Press(MainMenuPanel* p, const char* button) {
        Button* b = p->GetObject<Button>(button);
        ASSERT_NE(b, nullptr) << button;
        b->onClick.Invoke();
    }
    // The strip moves 750 units a tab with the stage at the middle: shop (0) rests at 750, stage
    // (1) at 0, upgrade (2) at -750.
    float StripX(MainMenuPanel* p) { return p->GetObject("NodeView")->localPosition().x; }
    bool Active(MainMenuPanel* p, const char* node) { return p->GetNode(node)->gameObject()->activeSelf(); }
};

TEST_F(MainMenuPanelTest, TabsThroughTheButtons) {
    // The currencies are put in the record before the window opens, since the opening is what
    // draws them into the two counters.
    Rec().gold = 4321;
    Rec().diamond = 87;
    MainMenuPanel* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->CurrOpenNodeIndex(), 1);
    EXPECT_EQ(p->CurrBtn(), "BtnStage");
    EXPECT_FLOAT_EQ(StripX(p), 0.0f);
    EXPECT_EQ(p->GetObject<Text>("TxtGoldNum")->text(), "4321");
    EXPECT_EQ(p->GetObject<Text>("TxtDiamondNum")->text(), "87");
    MenuStageSpy* spy = Spy(p);

    Press(p, "BtnUpgrade");
    EXPECT_EQ(p->CurrOpenNodeIndex(), 2);
    EXPECT_TRUE(p->GetObject<Image>("BtnUpgrade")->enabled());
    EXPECT_FALSE(p->GetObject<Image>("BtnStage")->enabled());
    // The whole list is compared: leaving the stage tab exits its node once and neither resets nor
    // animates it.
    EXPECT_EQ(*spy->calls, std::vector<std::string>{"exit"});
    EXPECT_TRUE(Active(p, "UpgradeNodeView"));
    // The upgrade rows were drawn by the refresh.
    EXPECT_EQ(p->GetNode("UpgradeNodeView")->GetObject<Text>("TxtAttributeLevel0")->text(), "(Lv 1)");
    Transform* part = p->GetNode("UpgradeNodeView")->GetObject("SelectTankGroup");
    EXPECT_FLOAT_EQ(part->localPosition().x, 750.0f) << "ready to slide in";
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(part->localPosition().x, 750.0f) << "the slide starts 0.5 s after the switch";
    // Now 0.75 s after the press: the strip has arrived, while the group, which waited 0.5 s, has
    // been sliding for only 0.25 s. Hence an exact check for one and "less than" for the other.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(StripX(p), -750.0f);
    EXPECT_LT(part->localPosition().x, 750.0f);

    Press(p, "BtnUpgrade");  // the open tab: nothing slides
    EXPECT_FALSE(Tweens::IsTweening(p->GetObject("NodeView")));
    EXPECT_EQ(spy->calls->size(), 1u);

    UIMgr::Instance()->ClosePanel();
    EXPECT_EQ(p->CurrOpenNodeIndex(), -1);
    EXPECT_EQ(spy->calls->back(), "exit") << "closing exits the nodes shown";
    // Counted after the close, so the later comparison covers the reopening alone.
    const size_t atClose = spy->calls->size();
    // Here the tab number comes first, unlike the single flag in Open(). The window is the same
    // object as before, so p and the spy stay in use.
    UIMgr::Instance()->OpenPanel<MainMenuPanel>(0, true);
    EXPECT_EQ(p->CurrOpenNodeIndex(), 0);
    EXPECT_EQ(p->CurrBtn(), "BtnShop");
    EXPECT_TRUE(Active(p, "ShopNodeView"));
    StepSeconds(0.8);
    EXPECT_FLOAT_EQ(StripX(p), 750.0f);
    EXPECT_EQ(spy->calls->size(), atClose) << "the switch after a close exits no node";

    Press(p, "BtnStage");
    EXPECT_EQ(spy->calls->back(), "reset 0") << "the stage map learns the tab that was open";
}

TEST_F(MainMenuPanelTest, AWindowMadeByAnOpeningWithATabRunsTheSwitch) {
    UIMgr::Instance()->OpenPanel<MainMenuPanel>(1, true);
    MainMenuPanel* p = UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->CurrOpenNodeIndex(), 1);
    // The switch ran (the strip was sent to the stage map), as after a close.
    EXPECT_TRUE(Tweens::IsTweening(p->GetObject("NodeView")));

    // The same opening later, after a close, hands the stage map -1.
    MenuStageSpy* spy = Spy(p);
    UIMgr::Instance()->ClosePanel();
    UIMgr::Instance()->OpenPanel<MainMenuPanel>(1, true);
    // Closing set the open tab to -1, and that is the number the stage node is handed as the
    // previous tab. No "animate" is there yet; it comes only after the delay stepped through next.
    EXPECT_EQ(*spy->calls, (std::vector<std::string>{"exit", "reset -1"})) << "the close, then the switch";
    StepSeconds(0.6);
    EXPECT_EQ(spy->calls->back(), "animate");
}

TEST_F(MainMenuPanelTest, SwitchesAndTheSettingsFoldOut) {
    int saves = 0;
    // The listener refers to the local counter, so it is removed under the same key at the end of
    // the test.
    EventMgr::AddEventListener(EventName::SAVE_GAME, this, [&](const EventArg&) { ++saves; });
    MainMenuPanel* p = Open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->spriteSets.size(), 6u);
    // A stored 2 turns into 1 just as 0 does; of these values only 1 turns into 0.
    struct Case {
        int before, after;
        size_t picture;  // music: off 0, on 1
    } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 1, 0}};
    for (const Case& c : cases) {
        Rec().musicOpen = c.before;
        Press(p, "BtnMusic");
        EXPECT_EQ(Rec().musicOpen, c.after) << c.before;
        EXPECT_EQ(p->GetObject<Image>("BtnMusic")->sprite(), p->spriteSets[c.picture]) << c.before;
    }
    // The shake and sound pictures follow the music pair: from 0 the press gives the first of a
    // pair (2), from 1 the second (5).
    Rec().shakeOpen = 0;
    Press(p, "BtnShake");
    EXPECT_EQ(p->GetObject<Image>("BtnShake")->sprite(), p->spriteSets[2]);
    Rec().soundOpen = 1;
    Press(p, "BtnSound");
    EXPECT_EQ(p->GetObject<Image>("BtnSound")->sprite(), p->spriteSets[5]);
    EXPECT_EQ(saves, 0);

    GameObject* group = p->GetObject("SetGroups")->gameObject();
    // Read before the first unfolding, because the animation moves the group and has to bring it
    // back to exactly this place.
    const Vector3 home = group->transform()->localPosition();
    EXPECT_FALSE(group->activeSelf());
    Press(p, "BtnSet");
    EXPECT_TRUE(group->activeSelf());
    StepSeconds(1.05);
    EXPECT_NEAR(group->transform()->localScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(group->transform()->localPosition().y, home.y, 1e-3);
    Press(p, "BtnSet");
    StepSeconds(0.5);
    EXPECT_TRUE(group->activeSelf()) << "still folding";
    // 1.05 s after the press in all. The group is switched off only when the fold has finished,
    // not when the button is pressed.
    StepSeconds(0.55);
    EXPECT_FALSE(group->activeSelf());
    Press(p, "BtnSet");
    EXPECT_TRUE(group->activeSelf());
    EventMgr::RemoveDialogAllEvent(this);
}

TEST_F(MainMenuPanelTest, EveryNamedChildTheScreensUseIsInTheTemplates) {
    // The capture starts before the window is opened, so that lookups made during the opening are
    // caught too.
    LogCapture log;
    MainMenuPanel* p = Open();
    ASSERT_NE(p, nullptr);
    p->JumpPanel(0);
    p->JumpPanel(2);
    // The wait lets the delayed parts of both tab switches run, since they may look up children of
    // their own.
    StepSeconds(5.0);
    p->ClickSet();
    StepSeconds(1.5);
    for (auto& [type, line] : log.lines)
        EXPECT_EQ(line.find("allObjec not exist"), std::string::npos) << line;
}

TEST_F(MainMenuPanelTest, CountersFollowTheCurrenciesOnlyWhileShown) {
    MainMenuPanel* p = Open();
    ASSERT_NE(p, nullptr);
    // Writing to the record redraws nothing by itself; the AddGold call below does, and so the
    // counter shows 10 + 5 = 15.
    Rec().gold = 10;
    Menu()->AddGold(5);
    Menu()->AddDiamond(3);
    EXPECT_EQ(p->GetObject<Text>("TxtGoldNum")->text(), "15");
    EXPECT_EQ(p->GetObject<Text>("TxtDiamondNum")->text(), std::to_string(Rec().diamond));
    UIMgr::Instance()->ClosePanel();
    Menu()->AddGold(100);
    // The record still grows while the window is closed, 15 + 100; only the drawing is skipped
    // until the next opening.
    EXPECT_EQ(Rec().gold, 115);
    EXPECT_EQ(p->GetObject<Text>("TxtGoldNum")->text(), "15") << "hidden: not redrawn";
    Open();
    EXPECT_EQ(p->GetObject<Text>("TxtGoldNum")->text(), "115");
}
