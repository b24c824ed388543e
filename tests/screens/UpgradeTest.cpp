// The upgrade lottery: the draw, the payment, the grant, and a paid draw granted exactly once.
#include "MenuFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/upgrade/UpgradeNodeView.h"

using namespace vt_test;

namespace {
// FireSpeed to empty are the weights of outcomes 0 to 7; they add up to 90 in the first two rows
// and 100 in the others. Rows 0 to 2 serve the three slots of a draw of type 0, rows 3 to 5 those
// of type 3. GoldNum differs in every row, so the amount paid tells which row was read.
constexpr const char* kRowTable = R"([
  {"id":1,"FireSpeed":25,"FirePower":5,"AbilityDelay":5,"AbilityPower":5,"SkillPower":5,"Gold":20,"Diamond":10,"empty":15,"GoldNum":11,"DiamondNum":1},
  {"id":2,"FireSpeed":25,"FirePower":5,"AbilityDelay":5,"AbilityPower":5,"SkillPower":5,"Gold":20,"Diamond":10,"empty":15,"GoldNum":22,"DiamondNum":2},
  {"id":3,"FireSpeed":0,"FirePower":0,"AbilityDelay":0,"AbilityPower":0,"SkillPower":0,"Gold":100,"Diamond":0,"empty":0,"GoldNum":33,"DiamondNum":3},
  {"id":4,"FireSpeed":0,"FirePower":100,"AbilityDelay":0,"AbilityPower":0,"SkillPower":0,"Gold":0,"Diamond":0,"empty":0,"GoldNum":44,"DiamondNum":4},
  {"id":5,"FireSpeed":0,"FirePower":100,"AbilityDelay":0,"AbilityPower":0,"SkillPower":0,"Gold":0,"Diamond":0,"empty":0,"GoldNum":55,"DiamondNum":5},
  {"id":6,"FireSpeed":0,"FirePower":0,"AbilityDelay":0,"AbilityPower":0,"SkillPower":0,"Gold":100,"Diamond":0,"empty":0,"GoldNum":66,"DiamondNum":6}])";

// Prices: row i costs 100 + i gold and 10 + i diamonds.
std::string Prices(int rows) {
    // The comma goes before each row but the first, which keeps the text valid JSON; 0 rows give
    // an empty array.
    std::string s = "[";
    for (int i = 0; i < rows; ++i)
        s += (i ? "," : "") + std::string("{\"Level\":") + std::to_string(i + 1) + ",\"NeedGold\":" +
             std::to_string(100 + i) + ",\"NeedDiamond\":" + std::to_string(10 + i) + "}";
    return s + "]";
}
}  // namespace

class UpgradeTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        up = Upgrades();
        // A hundred rows cover the highest level sum: five attributes at the cap of 20 make 100,
        // which reads row 99. The purse is then emptied so that each test decides what can be
        // paid.
        up->SetTables(kRowTable, Prices(100));
        up->UpdateAttributeLevelData();
        Rec().gold = 0;
        Rec().diamond = 0;
    }
    UpgradeNodeModule* up = nullptr;
};

// The running sums of row 0 are 25, 30, 35, 40, 45, 65, 75, 90, and reaching a sum is enough. So
// 25 is still outcome 0, 26 goes on to 30 and gives 1, and 46 goes on to 65 and gives 5. From 91
// up no sum is reached and the draw falls back to 0.
TEST_F(UpgradeTest, DrawFallsOnTheFirstOutcomeWhoseRunningSumReachesTheNumber) {
    // Row 0: 25, 5, 5, 5, 5, 20, 10, 15.
    struct Case {
        int a, outcome;
    } cases[] = {{0, 0}, {25, 0}, {26, 1}, {45, 4}, {46, 5}, {75, 6}, {76, 7}, {90, 7}, {91, 0}, {99, 0}};
    for (const Case& c : cases) EXPECT_EQ(up->DrawOutcome(0, c.a), c.outcome) << c.a;
    // Row 2 is all gold: the dice give gold, or outcome 0 on a 0.
    int gold = 0;
    // The leading zero weights make the first sum 0, which a drawn 0 already reaches; any higher
    // number runs on to the gold column. That is rare enough for 150 of 200 to be a wide margin.
    for (int i = 0; i < 200; ++i) {
        const int k = up->RandomAwardByIndex(2);
        EXPECT_TRUE(k == 5 || k == 0) << k;
        gold += k == 5;
    }
    EXPECT_GT(gold, 150);
}

TEST_F(UpgradeTest, PaymentGoesGoldThenDiamondsThenVideoThenTheShop) {
    EXPECT_EQ(up->GetTotalLevel(), 5);
    EXPECT_EQ(up->GetConsumeGold(), 104) << "all levels 1: price row 4";
    // The menu has to be open for the last step, which reads the tab the player was sent to.
    UIMgr::Instance()->OpenPanel<MainMenuPanel>(true);
    MainMenuPanel* menu = UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>();
    ASSERT_NE(menu, nullptr);

    // Exactly the price, so the payment empties the gold and the next attempt has to look further.
    Rec().gold = 104;
    ASSERT_TRUE(up->UpgradeAttribute(nullptr));
    EXPECT_EQ(Rec().gold, 0);
    EXPECT_EQ(up->upgradeType, 0);
    up->IssueAward();

    // The price is asked for again, because the award just issued can have raised levels and the
    // price with them.
    Rec().diamond = up->GetConsumeDiamond();
    ASSERT_TRUE(up->UpgradeAttribute(nullptr));
    EXPECT_EQ(Rec().diamond, 0);
    EXPECT_EQ(up->upgradeType, 3);
    up->IssueAward();

    // The one video is set in the module and the record alike, and both must drop to 0. A draw
    // paid by video has the same type 3 as one paid with diamonds.
    up->adsNumber = 1;
    Rec().upADSNumber = 1;
    ASSERT_TRUE(up->UpgradeAttribute(nullptr));
    EXPECT_EQ(up->upgradeType, 3);
    EXPECT_EQ(up->GetADSNumber(), 0);
    EXPECT_EQ(Rec().upADSNumber, 0);
    EXPECT_EQ(*Rec().upADSTime, GameClock::Format(now));
    up->IssueAward();

    // Clears what the awards may have paid out, so that no means of payment is left.
    Rec().gold = 0;
    Rec().diamond = 0;
    EXPECT_EQ(up->GetUpgradeButtonType(), RamdomUpgradeShowType::Gray);
    EXPECT_FALSE(up->UpgradeAttribute(nullptr));
    EXPECT_EQ(menu->CurrOpenNodeIndex(), 0) << "sent to the shop";
}

TEST_F(UpgradeTest, GrantRaisesLevelsCappedAndPaysTheSlotsRow) {
    const int L = up->LevelCap();
    ASSERT_EQ(L, 20);
    // One below the cap: three results of 1 would lead to 22, and the level must stop at 20.
    up->SetAttributeLevel(1, L - 1);
    up->resultAward = {1, 1, 1};
    up->upgradeType = 0;
    up->RandomAward(0);  // makes a draw pending
    // RandomAward draws results of its own, so the wanted ones are written after it.
    up->resultAward = {1, 1, 1};
    up->IssueAward();
    EXPECT_EQ(up->GetAttributeLevel(1), L);
    EXPECT_EQ(Rec().firePowerLevel, L) << "written to the record by field name";

    for (int type : {0, 3}) {
        Rec().gold = 0;
        up->RandomAward(type);
        // Outcome 7 pays nothing and 5 is gold, so only the third slot pays. Its row is the type
        // plus slot 2: row 2 holds 33, row 5 holds 66.
        up->resultAward = {7, 7, 5};
        up->IssueAward();
        EXPECT_EQ(Rec().gold, type == 0 ? 33 : 66) << "GoldNum of row " << type + 2;
    }

    // Prices follow the level sum: T 5 pays row 4, T 7 row 6.
    for (int k = 0; k < 5; ++k) up->SetAttributeLevel(k, 1);
    EXPECT_EQ(up->GetConsumeGold(), 104);
    // The level sum goes from 5 to 7, and the price row is the sum less one: row 6, 106 gold.
    up->AddAttributeLevel(0, 2);
    EXPECT_EQ(up->GetTotalLevel(), 7);
    EXPECT_EQ(up->GetConsumeGold(), 106);
    EXPECT_EQ(Rec().fireSpeedLevel, 3);
    // Adding clamps to the cap: 3 + 100 ends at 20.
    up->AddAttributeLevel(0, 100);
    EXPECT_EQ(up->GetAttributeLevel(0), L);
    up->SetAttributeLevel(0, L + 1);
    EXPECT_EQ(up->GetAttributeLevel(0), L) << "above the cap is ignored";
}

TEST_F(UpgradeTest, ShortTablesAreLoggedAndReadAtTheirLastRow) {
    // Has to exist before SetTables runs, so that errors logged while the tables are read are
    // counted too.
    LogCapture log;
    up->SetTables(R"([{"FireSpeed":0,"Gold":100,"GoldNum":9}])", Prices(3));
    // Five levels of 10 ask for price row 49, but the table ends at row 2, which costs 102. Draw
    // row 5 is likewise read at row 0.
    for (int k = 0; k < 5; ++k) up->SetAttributeLevel(k, 10);
    EXPECT_EQ(up->GetConsumeGold(), 102) << "the last price row";
    EXPECT_EQ(up->GetUpgradeDataGold(5), 9) << "the last draw row";
    EXPECT_GE(log.Count(engine::LogType::Error), 1);
}

class UpgradeViewTest : public UpgradeTest {
protected:
    void SetUp() override {
        // The tables and the empty purse are in place before the menu opens, so the view is first
        // filled from them.
        UpgradeTest::SetUp();
        UIMgr::Instance()->OpenPanel<MainMenuPanel>(2, true);
        menu = UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>();
        ASSERT_NE(menu, nullptr);
        view = dynamic_cast<UpgradeNodeView*>(menu->GetNode("UpgradeNodeView"));
        ASSERT_NE(view, nullptr);
    }
    void Press() { view->GetObject<engine::Button>("BtnUpgrade")->onClick.Invoke(); }
    MainMenuPanel* menu = nullptr;
    UpgradeNodeView* view = nullptr;
};

TEST_F(UpgradeViewTest, TheLotteryGrantsWhenItReachesItsGrantStep) {
    Rec().gold = 1000;
    // Every number draws outcome 0 from these rows.
    up->SetTables(R"([{"FireSpeed":100},{"FireSpeed":100},{"FireSpeed":100},{"Gold":100},{"Gold":100},{"Gold":100}])", Prices(100));
    Press();
    // The payment is taken at the press, long before the grant; the purse stays at 896 for the
    // whole show.
    EXPECT_EQ(Rec().gold, 1000 - 104);
    EXPECT_TRUE(view->IsLotteryRunning());
    EXPECT_TRUE(view->GetActive("UpgradeLottery"));
    StepSeconds(2.0);
    EXPECT_EQ(up->GetAttributeLevel(0), 1) << "not granted mid-show";
    Press();  // a second press mid-lottery pays nothing
    EXPECT_EQ(Rec().gold, 1000 - 104);
    // Three seconds after the press the results are granted and the lottery hides. Each of the
    // three slots drew outcome 0, so attribute 0 goes from 1 to 4.
    StepSeconds(1.0);
    EXPECT_FALSE(view->GetActive("UpgradeLottery"));
    EXPECT_EQ(up->GetAttributeLevel(0), 4);
    EXPECT_TRUE(view->GetActive("ImgAttributeIconBright0"));
    // The level itself changes at the grant, while its label takes a second to catch up. The sum
    // is now 8, so the next price is row 7, 107.
    StepSeconds(1.1);
    EXPECT_EQ(view->GetObject<engine::Text>("TxtAttributeLevel0")->text(), "(Lv 4)") << "counted up in 1 s";
    EXPECT_EQ(view->GetObject<engine::Text>("TxtUpConsumeGold")->text(), "x 107");
}

TEST_F(UpgradeViewTest, AMenuClosedMidLotteryGrantsTheDrawOnce) {
    Rec().gold = 1000;
    up->SetTables(R"([{"FireSpeed":100},{"FireSpeed":100},{"FireSpeed":100},{"Gold":100},{"Gold":100},{"Gold":100}])", Prices(100));
    Press();
    StepSeconds(1.0);
    // Closing the menu settles the paid draw at once, so the player does not lose it.
    UIMgr::Instance()->ClosePanel();
    EXPECT_EQ(up->GetAttributeLevel(0), 4);
    EXPECT_EQ(Rec().gold, 1000 - 104);
    EXPECT_FALSE(up->IsDrawPending());
    // Lets time pass both with the menu closed and after it reopens, as a leftover timer or the
    // new view could each grant the draw again.
    StepSeconds(3.0);
    UIMgr::Instance()->OpenPanel<MainMenuPanel>(2, true);
    StepSeconds(3.0);
    EXPECT_EQ(up->GetAttributeLevel(0), 4) << "granted once";
    EXPECT_EQ(Rec().gold, 1000 - 104);
}

// Looking at a tank and using it are separate: pressing Tank1 moves CurrTank and ImgSelect1, while
// ImgPitchOn0 stays lit.
TEST_F(UpgradeViewTest, OnlyTankOneBecomesTheTankInUse) {
    Rec().tankFragment = {0, 120, 0, 0, 0};
    view->GetObject<engine::Button>("Tank1")->onClick.Invoke();
    EXPECT_EQ(up->CurrTank(), 1);
    EXPECT_EQ(Rec().Id, 101);
    // The 120 is entry 1 of the fragment list, the tank just pressed.
    EXPECT_EQ(view->GetObject<engine::Text>("TxtTankFragment")->text(), "120/300");
    EXPECT_TRUE(view->GetActive("ImgSelect1"));
    EXPECT_FALSE(view->GetActive("ImgSelect0"));
    EXPECT_TRUE(view->GetActive("ImgPitchOn0"));
    view->GetObject<engine::Button>("Tank0")->onClick.Invoke();
    EXPECT_FALSE(view->GetActive("ImgTankFragment")) << "the first tank needs no fragments";
}
