// The GM panel: its first frame, the set button field by field, refusals, and the clear button.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "DebugFixture.h"
#include "battle/tank/PlayerMgr.h"
#include "debug/GmPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "screens/upgrade/UpgradeNodeModule.h"

using engine::GameObject;

namespace {

// What the panel may change, read from the record and the battle model.
struct State {
    int gold, level, chapter, killBalls, revives;
    std::array<int, 5> up;
    // Comparing whole states means that a field the panel should have left alone fails a case just
    // as a wrong new value does.
    bool operator==(const State&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints named values
// instead of raw bytes.
void PrintTo(const State& s, std::ostream* os) {
    *os << "gold " << s.gold << " level " << s.level << " chapter " << s.chapter << " kills " << s.killBalls
        << " revives " << s.revives << " up " << s.up[0] << s.up[1] << s.up[2] << s.up[3] << s.up[4];
}

// The highest level is read from the tank table while a test runs, after the case table is built,
// so the cases carry this marker. It can't be mistaken for a real level, since levels below one
// are refused.
constexpr int kHighest = -1;  // stands for the tank's highest level minus one

struct AddCase {
    const char* name;
    std::array<const char*, 8> in;  // gold, chapter, level, then the five upgrade levels
    // Applied to a snapshot taken before the click, so it states only what differs; an empty body
    // expects no change at all.
    std::function<void(State&)> change;
    std::vector<std::pair<int, int>> passed;  // (index, level) given to the upgrade module
    int tips;
    bool carUpdate;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class GmPanelTest : public vt_test::DebugField {
protected:
    void SetUp() override {
        DebugField::SetUp();
        director = GameObject::Create("GameControl")->AddComponent<BattleControl>();
        Step();  // the director listens
        MakeTank();
        record->gold = 100;
        record->level = 3;
        record->fireSpeedLevel = record->firePowerLevel = record->abilityLevel = 2;
        record->abilityPowerLevel = record->skillPowerLevel = 2;
        // The chapter goes first: setting it zeroes the kill count, so the 9 would be lost in the
        // other order. Nonzero counters let a case show whether they were reset.
        model->SetChapter(5);
        model->killBalls = 9;
        model->ResurrectTimes = 2;
        gm = OpenPanel<GmPanel>("GmPanel");
        ASSERT_NE(gm, nullptr);
        Step();  // its first frame
        // Drops the events raised during setup, so a test sees only those of its own clicks.
        raised.clear();
    }
    // The chapter comes from the model because the record's number can differ from it. The
    // initialisers must follow the declaration order of State.
    State Now() const {
        return {record->gold,
                record->level,
                model->Chapter(),
                model->killBalls,
                model->ResurrectTimes,
                {record->fireSpeedLevel, record->firePowerLevel, record->abilityLevel, record->abilityPowerLevel,
                 record->skillPowerLevel}};
    }
    // Null when the path or the component is missing; the add test asserts against that for every
    // field before typing.
    engine::InputField* Input(int field) const {
        engine::Transform* t = gm->transform()->Find(GmPanel::kInputPaths[size_t(field)]);
        return t ? t->gameObject()->GetComponent<engine::InputField>() : nullptr;
    }
    engine::Button* ButtonAt(const char* path) const {
        engine::Transform* t = gm->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    }

    BattleControl* director = nullptr;
    GmPanel* gm = nullptr;
};

class GmPanelAddTest : public GmPanelTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(GmPanelAddTest, AppliesTheFilledFieldsThenSavesAndRefreshes) {
    const AddCase& c = GetParam();
    // Upgrade levels are capped one below the table's count: with 10 levels, a typed 999 becomes
    // 9.
    const int highest = PlayerMgr::GetTankLevelCount() - 1;
    ASSERT_GT(highest, 1) << "the shipped tank table has several levels";
    for (int i = 0; i < GmPanel::kFields; ++i) {
        ASSERT_NE(Input(i), nullptr) << GmPanel::kInputPaths[size_t(i)];
        Input(i)->set_text(c.in[size_t(i)]);
    }
    State want = Now();
    c.change(want);
    for (int& v : want.up)
        if (v == kHighest) v = highest;
    std::vector<std::pair<int, int>> passed = c.passed;
    for (auto& p : passed)
        if (p.second == kHighest) p.second = highest;

    gm->ClickAdd();

    EXPECT_EQ(Now(), want);
    EXPECT_EQ(upgrades->calls, passed);
    EXPECT_EQ(int(Tips(gm->transform()).size()), c.tips);
    std::vector<std::string> events;
    // update_car comes first, and only when a board level was accepted. The save and refresh
    // events are expected even when every field is refused or blank.
    if (c.carUpdate) events.push_back("update_car");
    events.insert(events.end(), {"save_game", "update_home_value"});
    EXPECT_EQ(raised, events);
}

// Fields are judged whole and one at a time: 12x is refused rather than read as 12, while spaces
// around 4 are accepted. Gold may be 0 but not -1; levels start at 1. A blank field is skipped
// without a tip.
const AddCase kAddCases[] = {
    {"OnlyGold", {"500", "", "", "", "", "", "", ""}, [](State& s) { s.gold = 500; }, {}, 0, false},
    {"ChapterResetsTheStageCounters", {"", "305", "", "", "", "", "", ""},
     [](State& s) {
         s.chapter = 305;
         s.killBalls = 0;
         s.revives = 0;
     },
     {}, 0, false},
    {"BoardLevel", {"", "", "7", "", "", "", "", ""}, [](State& s) { s.level = 7; }, {}, 0, true},
    {"UpgradeLevelsHeldBelowTheHighest", {"", "", "", "999", "3", "", "", " 4 "},
     [](State& s) {
         // The blank upgrade fields at 2 and 3 keep their starting level of 2 and are not passed
         // to the module.
         s.up[0] = kHighest;
         s.up[1] = 3;
         s.up[4] = 4;
     },
     {{0, kHighest}, {1, 3}, {4, 4}}, 0, false},
    {"EveryFieldInOrder", {"0", "12", "2", "2", "3", "4", "5", "6"},
     [](State& s) {
         // State lists level before chapter, the reverse of the typed order, so the typed 12 and 2
         // appear here as 2, 12. Both counters are zero because a chapter was set.
         s = {0, 2, 12, 0, 0, {2, 3, 4, 5, 6}};
     },
     {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}}, 0, true},
    {"NotANumberAndBelowOneRefused", {"abc", "", "", "", "-3", "", "", ""}, [](State&) {}, {}, 2, false},
    {"ZeroLevelsAndNegativeGoldRefused", {"-1", "", "0", "0", "", "", "", ""}, [](State&) {}, {}, 3, false},
    {"RefusedFieldLeavesTheOthers", {"12x", "", "", "", "", "", "", "3"}, [](State& s) { s.up[4] = 3; },
     {{4, 3}}, 1, false},
    {"NothingFilled", {"", "", "", "", "", "", "", ""}, [](State&) {}, {}, 0, false},
};
// The case name becomes part of the test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Fields, GmPanelAddTest, ::testing::ValuesIn(kAddCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GmPanelTest, FirstFrameHidesTheEditingAreaAndBindsTheButtons) {
    ASSERT_TRUE(gm->panel);
    EXPECT_FALSE(gm->panel->activeSelf());
    for (auto& t : gm->texts) EXPECT_TRUE(t);
    ASSERT_NE(ButtonAt("btn_GM"), nullptr);
    ButtonAt("btn_GM")->onClick.Invoke();
    EXPECT_TRUE(gm->panel->activeSelf());
    Input(GmPanel::Gold)->set_text("42");
    ButtonAt("Panel/btn_set")->onClick.Invoke();
    EXPECT_EQ(record->gold, 42);
    ButtonAt("Panel/btn_clear")->onClick.Invoke();
    EXPECT_EQ(record->gold, 0);
    // The panel is still showing from the first press, so this toggle hides it.
    gm->ClickGM();
    EXPECT_FALSE(gm->panel->activeSelf());
}

TEST_F(GmPanelTest, BoardLevelRecreatesTheTank) {
    // The Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<GameObject> before = PlayerMgr::Player()->gameObject();
    Input(GmPanel::Level)->set_text("7");
    gm->ClickAdd();
    Step();
    ASSERT_NE(PlayerMgr::Player(), nullptr);
    EXPECT_FALSE(before) << "the old tank is gone";
    EXPECT_EQ(record->level, 7);
}

TEST_F(GmPanelTest, ClearResetsTheRecordRaisesThreeEventsAndRecreatesTheTank) {
    engine::Ref<GameObject> before = PlayerMgr::Player()->gameObject();
    gm->ClickClear();
    EXPECT_EQ(Now(), (State{0, 1, 1, 0, 0, {1, 1, 1, 1, 1}}));
    EXPECT_EQ(upgrades->calls, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    // Here update_car comes last, whereas ClickAdd raises it before the other two.
    EXPECT_EQ(raised, (std::vector<std::string>{"save_game", "update_home_value", "update_car"}));
    Step();
    ASSERT_NE(PlayerMgr::Player(), nullptr);
    EXPECT_FALSE(before);
}

TEST_F(GmPanelTest, TheRealUpgradeModuleTakesTheLevels) {
    // Puts the real module where the fixture registered its recorder, so it must come before the
    // click. The levels are then read from the module itself, not from the recorder's calls.
    UIModuleMgr::Instance()->Init();
    UIModuleMgr::Instance()->LoadOtherModel();
    auto* up = UIModuleMgr::Instance()->GetModule<UpgradeNodeModule>();
    ASSERT_NE(up, nullptr);
    Input(GmPanel::FirePowerLevel)->set_text("3");
    Input(GmPanel::SkillPowerLevel)->set_text("999");
    gm->ClickAdd();
    EXPECT_EQ(up->GetAttributeLevel(1), 3);
    EXPECT_EQ(up->GetAttributeLevel(4), PlayerMgr::GetTankLevelCount() - 1);
    EXPECT_EQ(record->firePowerLevel, 3);
}

}  // namespace
