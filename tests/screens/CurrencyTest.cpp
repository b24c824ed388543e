// The menu's currencies, the settings table and the tank fragments: what the other screens
// call on the menu's modules.
#include "MenuFixture.h"

#include "support/TestWorld.h"

using namespace vt_test;

// The tests call the menu's modules directly and compare the player record, the modules' fields
// and the error log with what the calls should leave there. Currencies and fragments are written
// straight into the record. Settings are parsed from text into a WholeWorldData, whose lists the
// shop then reads by position.
class CurrencyTest : public MenuTest {};

TEST_F(CurrencyTest, AddGoldAndDiamondChangeTheRecordOnlyAndNeverSave) {
    int saves = 0;
    // The handler holds a reference to the local count, so it must be removed before the test
    // returns.
    EventMgr::AddEventListener(EventName::SAVE_GAME, this, [&](const EventArg&) { ++saves; });
    const int gold = Rec().gold, diamond = Rec().diamond;
    Menu()->AddGold(120);
    // A negative amount spends: 120 and then -20 leave 100 more than at the start.
    Menu()->AddGold(-20);
    Menu()->AddDiamond(-7);
    EXPECT_EQ(Rec().gold, gold + 100);
    EXPECT_EQ(Rec().diamond, diamond - 7) << "no bound below zero";
    EXPECT_EQ(Menu()->GetGoldNum(), gold + 100);
    Rec().gold = std::numeric_limits<int>::max() - 1;
    Menu()->AddGold(10);
    EXPECT_EQ(Rec().gold, std::numeric_limits<int>::max()) << "a sum past the range stops at its end";
    EXPECT_EQ(saves, 0);
    EventMgr::RemoveDialogAllEvent(this);
}

TEST_F(CurrencyTest, SettingsTableIsReadOnceForEveryone) {
    ShopNodeModule* shop = Shop();
    // The committed table's values, as the other modules reach them.
    EXPECT_EQ(shop->GetVideoUpgrade(), 10);
    EXPECT_EQ(shop->GetVideoRevive(), 10);
    EXPECT_EQ(shop->GetVideoJump(), 10);
    // Position carries the meaning in these lists, so reordering an entry in the table would
    // change a different shop value.
    EXPECT_EQ(shop->addADSNumber, shop->wholeWorldData.VideoDiamond[1]);
    EXPECT_EQ(shop->subBuyDiamond, shop->wholeWorldData.DiamondGold[0]);
    EXPECT_EQ(shop->addBuyGold, shop->wholeWorldData.DiamondGold[1]);
    EXPECT_EQ(shop->countDownTime, shop->wholeWorldData.OnlineGold[0]);
    EXPECT_EQ(shop->addGetItNumber, shop->wholeWorldData.OnlineGold[1]);
}

TEST_F(CurrencyTest, ShortOrBrokenSettingsAreLoggedAndReadAtTheirLastEntry) {
    // A list that is too short is filled with its last entry, so [60] becomes 60, 60, 60. A value
    // of the wrong type or a missing key keeps its default, and text that is not JSON keeps all of
    // them; each of these cases logs an error.
    struct Case {
        const char* text;
        std::vector<int> online;
        int jump;
        bool logged;
    } cases[] = {
        {R"({"VideoDiamond":[3,40],"DiamondGold":[5,900],"OnlineGold":[60,100,4],"VideoUpgrade":1,"VideoRevive":2,"VideoJump":3})",
         {60, 100, 4}, 3, false},
        {R"({"VideoDiamond":[3,40],"DiamondGold":[5,900],"OnlineGold":[60],"VideoUpgrade":1,"VideoRevive":2,"VideoJump":3})",
         {60, 60, 60}, 3, true},
        {R"({"VideoDiamond":[3,40],"DiamondGold":[5,900],"OnlineGold":"x","VideoUpgrade":1,"VideoRevive":2})",
         {600, 10000, 20}, 10, true},
        {"not json", {600, 10000, 20}, 10, true},
    };
    for (const Case& c : cases) {
        // A new capture and a new data object for each case keep errors and values from leaking
        // into the next.
        LogCapture log;
        WholeWorldData d;
        WholeWorldData::Parse(c.text, d);
        EXPECT_EQ(d.OnlineGold, c.online) << c.text;
        EXPECT_EQ(d.VideoJump, c.jump) << c.text;
        EXPECT_EQ(log.Count(engine::LogType::Error) > 0, c.logged) << c.text;
    }
}

TEST_F(CurrencyTest, FragmentsGoToTankNumberOneToCountAndOthersAreIgnored) {
    UpgradeNodeModule* up = Upgrades();
    ASSERT_EQ(up->TankCount(), 5);
    up->SetTankFragment(1, 3);
    up->SetTankFragment(5, 40);
    up->SetTankFragment(5, 2);
    // Amounts add up, 40 + 2 = 42, and tank n is stored at index n - 1.
    EXPECT_EQ(Rec().tankFragment, (std::vector<int>{3, 0, 0, 0, 42}));
    // Capturing starts after the valid calls, so the two errors belong to 0 and 6, the numbers
    // just outside 1 to 5.
    LogCapture log;
    up->SetTankFragment(0, 9);
    up->SetTankFragment(6, 9);
    EXPECT_EQ(Rec().tankFragment, (std::vector<int>{3, 0, 0, 0, 42}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}
