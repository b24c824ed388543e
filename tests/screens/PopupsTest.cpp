// The board's popups on the real canvas and templates: offline gold, the level-up reward with
// its count-ups, the rating pages, the welfare offer and its 3D pickup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/core/Resources.h"
#include "framework/core/ConfigMgr.h"
#include "merge/QualityConfig.h"
#include "framework/host/AndroidCallGame.h"
#include "merge/GroupMgr.h"
#include "merge/PropsBuff.h"
#include "screens/popups/EvaPanel.h"
#include "screens/popups/MaxUpPanel.h"
#include "screens/popups/OfflinePanel.h"
#include "screens/popups/WelfarePanel.h"

using namespace engine;

namespace {

// The host as a test wants it: a video ready or not; shows counted.
struct ScriptedHost : AppMgr {
    // Pointers to the fixture's own fields: AppMgr takes over the host, yet a test can still
    // switch the video on or off and read the count.
    bool* ready;
    int* shows;
    ScriptedHost(bool* r, int* s) : ready(r), shows(s) {}
    bool JudgeAdsLoad(int) override { return *ready; }
    // Showing only counts and sends no reward event. A test that wants the answer has to dispatch
    // it itself.
    void ShowAds(int) override { ++*shows; }
};

// What the listeners in SetUp heard. The names are kept in order of arrival, and each "gold_add"
// also leaves its amount in the second list.
struct Paid {
    std::vector<std::string> events;
    std::vector<int> gold;
};

class PopupsTest : public vt_test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ConfigMgr::Instance()->InitConfig();
        AppMgr::SetInstanceForTests(std::make_unique<ScriptedHost>(&videoReady, &shows));
        AndroidCallGame::adsEventType = 0;
        for (std::string_view e : {EventName::UPDATE_PLAYER, EventName::GET_GOLD_ACTION, EventName::SHOW_UP_EFFECT})
            EventMgr::AddEventListener(e, this, [this, e](const EventArg&) { paid.events.emplace_back(e); });
        // This event has its own listener because its argument, the amount, is recorded too.
        EventMgr::AddEventListener(EventName::GOLD_ADD, this, [this](const EventArg& a) {
            paid.events.emplace_back(EventName::GOLD_ADD);
            paid.gold.push_back(a.AsInt());
        });
        savedLevel = GroupMgr::level;
    }
    void TearDown() override {
        // The level and the instance pointer are statics and would carry over into the next test.
        // The model is cleared before the base fixture tears down.
        GroupMgr::level = savedLevel;
        GroupMgr::instance = nullptr;
        model->offlineData.clear();
        ScreensTest::TearDown();
    }
    // The text for a missing label contains "<", so Count() below takes such a row as finished and
    // reports it in the final text, without waiting for it.
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text() : "<missing>"; }
    // Grey means that the button's image has a material set. A missing button reads as not grey.
    static bool Grey(const Ref<Button>& b) { return b && b->GetComponent<Image>()->material() != nullptr; }

    bool videoReady = false;
    int shows = 0;
    Paid paid;
    int savedLevel = 1;
};

// ---- offline gold ----

TEST_F(PopupsTest, OfflinePopupShowsTheTimeAwayAndTheAmounts) {
    struct Case {
        // Hours, minutes and gold, as the offline reward returns them. The hours are left out of
        // the text at 0, the video offers twice the gold, and 8100 is shortened to 8.1k while 90
        // is written out.
        std::vector<int> data;
        const char* about;
        const char* collect;
        const char* video;
    } cases[] = {
        {{0, 45, 8100}, "Offline<color=#39FD77> 45 </color>min,\nplease get the reward", "8.1k", "16.2k"},
        {{18, 7, 10800},
         "Offline<color=#39FD77> 18 </color>h<color=#39FD77> 7 </color>min,\nplease get the reward", "10.8k", "21.6k"},
        {{0, 3, 90}, "Offline<color=#39FD77> 3 </color>min,\nplease get the reward", "90", "180"},
    };
    OfflinePanel* p = nullptr;
    for (const Case& c : cases) {
        model->offlineData = c.data;
        p = OpenPanel<OfflinePanel>("OfflinePanel");
        ASSERT_NE(p, nullptr);
        Step();
        EXPECT_EQ(TextOf(p->text_about), c.about);
        EXPECT_EQ(TextOf(p->text_collect), c.collect);
        EXPECT_EQ(TextOf(p->text_video), c.video);
        p->ClosePanel();
        // Closing takes a moment, and the object goes inactive only after it. Waiting here lets
        // the next case open a popup that is fully closed.
        StepSeconds(0.4);
        EXPECT_FALSE(p->gameObject()->activeSelf());
    }
}

TEST_F(PopupsTest, OfflinePopupPopsInAndCollectPaysOnceAndCloses) {
    model->offlineData = {0, 45, 8100};
    OfflinePanel* p = OpenPanel<OfflinePanel>("OfflinePanel");
    Step();
    Transform* card = p->panel->transform();
    // The card starts at scale 0 and stays there for the half second of delay, so a check right
    // after opening sees nothing of it.
    EXPECT_FLOAT_EQ(card->localScale().x, 0.0f);
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(card->localScale().x, 0.0f) << "it waits half a second";
    StepSeconds(0.5);
    EXPECT_NEAR(card->localScale().x, 1.0f, 1e-4f);

    p->btn_collect->onClick.Invoke();
    // The order matters here: the player update and the gold action come before the gold itself,
    // and a single "gold_add" shows that the press paid once.
    EXPECT_EQ(paid.events, (std::vector<std::string>{"update_player", "get_gold_action", "gold_add"}));
    EXPECT_EQ(paid.gold, std::vector<int>{8100});
    StepSeconds(0.4);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(PopupsTest, OfflineVideoButtonFollowsTheHostEverySecondAndItsRewardNeverArrives) {
    model->offlineData = {0, 45, 8100};
    OfflinePanel* p = OpenPanel<OfflinePanel>("OfflinePanel");
    Step();
    EXPECT_TRUE(Grey(p->btn_video));
    EXPECT_FALSE(p->btn_video->interactable());
    // Called directly, past the disabled button, to check that the method itself refuses when no
    // video is ready.
    p->ClickGet();
    EXPECT_EQ(shows, 0) << "no video, nothing asked";

    videoReady = true;
    // Just over one second, so one of the popup's checks each second falls within the wait and
    // picks up the change.
    StepSeconds(1.05);
    EXPECT_FALSE(Grey(p->btn_video));
    EXPECT_TRUE(p->btn_video->interactable());
    p->ClickGet();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(AndroidCallGame::adsEventType, 2);
    // The host answers on "give_ads_2", which this popup does not hear: nothing is paid.
    EventMgr::DispachEvent("give_ads_2");
    StepSeconds(1.0);
    EXPECT_TRUE(paid.gold.empty());
    EXPECT_TRUE(p->gameObject()->activeSelf());
    // Its own reward event pays double, but only for its event number.
    AndroidCallGame::adsEventType = 3;
    EventMgr::DispachEvent(EventName::GIVE_ADS_REWARD);
    // The popup compares the event number left in adsEventType with its own, 2. A 3 pays nothing,
    // and the same event with 2 pays 2 x 8100 = 16200.
    EXPECT_TRUE(paid.gold.empty());
    AndroidCallGame::adsEventType = 2;
    EventMgr::DispachEvent(EventName::GIVE_ADS_REWARD);
    EXPECT_EQ(paid.gold, std::vector<int>{16200});
    // Closed by its button like any popup.
    p->gameObject()->SetActive(true);
    p->btn_close->onClick.Invoke();
    StepSeconds(0.4);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

// ---- level-up popup ----

class MaxUpTest : public PopupsTest {
protected:
    // Opens the popup for top level `level` and runs frames until every row has counted;
    // returns, per row, the frames it showed a plain number after its "0".
    struct Counted {
        // Frames in which the row showed a bare number, in the order speed, power, online.
        int frames[3] = {0, 0, 0};
        std::string final[3];
    };
    MaxUpPanel* Open(int level) {
        // The level is set before the opening because the popup takes its tanks and numbers from
        // it.
        GroupMgr::level = level;
        MaxUpPanel* p = OpenPanel<MaxUpPanel>("MaxUpPanel");
        EXPECT_NE(p, nullptr);
        Step();
        return p;
    }
    Counted Count(MaxUpPanel* p) {
        Counted c;
        const Ref<Text>* texts[3] = {&p->text_speed, &p->text_power, &p->text_online};
        bool counting = false;
        // The limit ends the loop if a row never finishes its count, so a failure shows as wrong
        // numbers and not as a hang.
        for (int f = 0; f < 600; ++f) {
            Step();
            if (!counting) {
                // Counting begins on the frame after the popup sets showOnline; the frame in which
                // the flag turns on is not counted itself.
                counting = p->showOnline;
                continue;
            }
            bool any = false;
            for (int i = 0; i < 3; ++i) {
                const std::string t = TextOf(*texts[i]);
                // A finished row carries the green gain in a colour tag, so "<" tells the final
                // text from a number still counting.
                if (t.find('<') == std::string::npos) {
                    ++c.frames[i];
                    any = true;
                } else {
                    c.final[i] = t;
                }
            }
            // Stops at the first frame in which no row shows a bare number; by then each row has
            // stored its final text.
            if (!any) break;
        }
        return c;
    }
};

TEST_F(MaxUpTest, ShowsTheMergeThenCountsUpInWholeFramesWithTheGainInGreen) {
    struct Case {
        int level;
        int frames;
        const char* speed;
        const char* power;
        const char* online;
    } cases[] = {
        {4, 30, "18<color=#39FD77> (+2) </color>", "17<color=#39FD77> (+3) </color>",
         "6<color=#39FD77> (+2) </color>"},
        {9, 60, "28<color=#39FD77> (+2) </color>", "32<color=#39FD77> (+3) </color>",
         "39<color=#39FD77> (+13) </color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MaxUpPanel* p = Open(c.level);
        EXPECT_TRUE(p->before->activeSelf());
        EXPECT_FALSE(p->after->activeSelf());
        ASSERT_TRUE(p->old_car1 && p->old_car2 && p->new_car);
        // Two tanks of the level below merge into the new one: for level 4 these are car3 and
        // car4, with the "(Clone)" that instantiating adds to the name.
        EXPECT_EQ(p->old_car1->name(), "car" + std::to_string(c.level - 1) + "(Clone)");
        EXPECT_EQ(p->new_car->name(), "car" + std::to_string(c.level) + "(Clone)");
        // The button is scaled to nothing during the merge and the count. It is checked again at
        // full size 1.6 s after the numbers are done.
        EXPECT_FLOAT_EQ(p->btn_get->transform()->localScale().x, 0.0f);
        const Counted n = Count(p);
        EXPECT_FALSE(p->before->activeSelf());
        EXPECT_TRUE(p->after->activeSelf());
        EXPECT_NEAR(p->new_car->transform()->localScale().x, 4.0f, 1e-4f);
        // speed 0 for "0", then exactly `frames` numbers (power and online start with it).
        EXPECT_EQ(n.frames[0], c.frames);
        EXPECT_EQ(n.frames[1], c.frames);
        EXPECT_EQ(n.frames[2], c.frames);
        EXPECT_EQ(n.final[0], c.speed);
        EXPECT_EQ(n.final[1], c.power);
        EXPECT_EQ(n.final[2], c.online);
        StepSeconds(1.6);
        EXPECT_NEAR(p->btn_video->transform()->localScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(p->btn_get->transform()->localScale().x, 1.0f, 1e-4f);
        p->OnClose();
        StepSeconds(0.4);
        EXPECT_FALSE(p->gameObject()->activeSelf());
    }
}

TEST_F(MaxUpTest, CountUpShowsTheWholePartEachFrame) {
    MaxUpPanel* p = Open(4);  // speed 18 in 30 frames: 0.6 a frame
    // Steps up to the frame in which the speed count is switched on, so that the next step is its
    // first.
    for (int f = 0; f < 600 && !p->showSpeed; ++f) Step();
    std::vector<std::string> seen;
    for (int f = 0; f < 5; ++f) {
        Step();
        seen.push_back(p->text_speed->text());
    }
    // The running values are 0.6, 1.2, 1.8, 2.4 and 3.0, cut to whole numbers and not rounded: 0.6
    // shows as "0" and 1.8 as "1".
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "1", "2", "3"}));
}

TEST_F(MaxUpTest, GetPaysTheGoldAndTheVideoPaysTwiceAtOnce) {
    MaxUpPanel* p = Open(4);
    // Set by hand after the opening, so the expected payment does not depend on the level table.
    p->addGold = 80;
    p->OnGet();
    EXPECT_EQ(paid.events, (std::vector<std::string>{"show_up_effect", "get_gold_action", "gold_add"}));
    EXPECT_EQ(paid.gold, std::vector<int>{80});
    StepSeconds(0.4);
    EXPECT_FALSE(p->gameObject()->activeSelf());

    // The log is emptied so the second half sees only the video's payment. The same popup object
    // is then shown again.
    paid = {};
    videoReady = true;
    UIMgr::Instance()->OpenPanel("MaxUpPanel");
    p->addGold = 80;
    Step();
    EXPECT_TRUE(Grey(p->btn_get)) << "grey but usable while a video is ready";
    EXPECT_FALSE(Grey(p->btn_video));
    p->OnVideo();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(AndroidCallGame::adsEventType, 7);
    // 2 x 80, with no reward event dispatched: unlike the offline popup, this one does not wait
    // for the answer.
    EXPECT_EQ(paid.gold, std::vector<int>{160}) << "paid when the video is asked for";
}

TEST_F(MaxUpTest, LevelsAtTheEdgesOfTheTableReadNothingOutsideIt) {
    // Level 1 has no previous tank or row; level 26 none of its own.
    MaxUpPanel* p = Open(1);
    EXPECT_FALSE(p->old_car1);
    ASSERT_TRUE(p->new_car);
    Counted n = Count(p);
    const auto& q = ConfigMgr::Instance()->Get<QualityConfig>();
    // Level 1 has no row before it, so its own speed stands for both numbers of the text.
    EXPECT_EQ(n.final[0], MaxUpPanel::GainText(q[0].speed, q[0].speed));
    p->gameObject()->SetActive(false);

    GroupMgr::level = 26;
    UIMgr::Instance()->OpenPanel("MaxUpPanel");
    Step();
    // The tank of level 25 still exists as the old one; only the new tank is absent, and the
    // online row ends with 0 for both numbers.
    EXPECT_TRUE(p->old_car1);
    EXPECT_FALSE(p->new_car);
    n = Count(p);
    EXPECT_EQ(n.final[2], MaxUpPanel::GainText(0, 0));
}

TEST_F(MaxUpTest, NewTopLevelOpensTheRatingPopupAtOddLevelsFrom7To45UntilRated) {
    // The popup is asked for when the level is odd, lies within 7 to 45 and the player has not
    // rated. The rows test each condition: 8 is even, 5 and 47 are outside, and the second 9 is
    // already rated.
    struct Case {
        int level;
        bool rated;
        bool asks;
    } cases[] = {{7, false, true},  {8, false, false}, {9, false, true},   {10, false, false},
                 {45, false, true}, {46, false, false}, {47, false, false}, {9, true, false}, {5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << (c.rated ? " rated" : ""));
        // Each case rebuilds the world, the listeners and the fixture by hand, because panels
        // opened by one case would still be on the stack in the next.
        App::ResetWorld();
        EventMgr::ResetForTests();
        TearDown();
        SetUp();
        GameObject* board = GameObject::Create("GroupMgr");
        GroupMgr* g = board->AddComponent<GroupMgr>();
        // One below the case's level, so that the update counts as a new top level. The car count
        // is set to 3 for its reset to 0 to be visible.
        GroupMgr::level = c.level - 1;
        record->iSEva = c.rated;
        record->addCarCount = 3;
        g->UpdateMaxLevel(c.level, 0);
        EXPECT_EQ(GroupMgr::level, c.level);
        EXPECT_EQ(record->level, c.level);
        EXPECT_EQ(record->addCarCount, 0);
        BasePanel* up = UIMgr::Instance()->GetPanel("MaxUpPanel");
        ASSERT_NE(up, nullptr);
        EXPECT_TRUE(up->gameObject()->activeSelf());
        const auto& stack = UIMgr::Instance()->PanelStack();
        bool eva = false;
        // The stack is searched by object name, and empty entries are skipped.
        for (auto& s : stack) eva |= s && s->gameObject()->name() == "EvaPanel";
        EXPECT_EQ(eva, c.asks);
        // Not a new top level: nothing.
        const size_t before = stack.size();
        g->UpdateMaxLevel(c.level, 0);
        EXPECT_EQ(UIMgr::Instance()->PanelStack().size(), before);
    }
}

// ---- rating ----

TEST_F(PopupsTest, RatingPagesStarsAndWhereEachButtonLeads) {
    std::vector<std::string> opened;
    auto savedOpen = EvaPanel::openUrl;
    // Addresses are collected in a list in place of being opened. The saved function is put back
    // at the end, since this is a static and the list is local.
    EvaPanel::openUrl = [&opened](const std::string& u) { opened.push_back(u); };
    EvaPanel* p = OpenPanel<EvaPanel>("EvaPanel");
    Step();
    EXPECT_TRUE(p->tip1->activeSelf());
    EXPECT_FALSE(p->tip2->activeSelf());
    for (int count = 1; count <= 5; ++count) {
        SCOPED_TRACE(count);
        // Goes back to page 1 before each press, as the press before it has already turned the
        // page.
        p->InitData();
        const Ref<Button>* stars[] = {&p->btn_1, &p->btn_2, &p->btn_3, &p->btn_4, &p->btn_5};
        (*stars[count - 1])->onClick.Invoke();
        EXPECT_EQ(p->starCount, count);
        EXPECT_FALSE(p->tip1->activeSelf());
        EXPECT_TRUE(p->tip2->activeSelf());
        // The stars fill from the left: a press on the third shows 0, 1 and 2 and hides 3 and 4.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p->starList[size_t(i)]->activeSelf(), i < count) << i;
        EXPECT_EQ(p->btn_go->gameObject()->activeSelf(), count == 5);
        EXPECT_EQ(p->btn_suggest->gameObject()->activeSelf(), count < 5);
        EXPECT_EQ(p->btn_next->gameObject()->activeSelf(), count < 5);
    }
    // Five stars: the store page from the setting, and rated.
    p->btn_go->onClick.Invoke();
    // The loop ended on five stars, which is why the store button was there to press. The size is
    // asserted first because the next lines read the first entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], EvaPanel::StoreUrl());
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
    EXPECT_TRUE(record->iSEva);
    // Checked without stepping any time: this popup is hidden at once, where the offline and
    // level-up ones need a moment to close.
    EXPECT_FALSE(p->gameObject()->activeSelf());

    // Fewer: "later" closes without rating; a suggestion rates, its text unused.
    record->iSEva = false;
    UIMgr::Instance()->OpenPanel("EvaPanel");
    p->ChangStar1(3);
    p->btn_next->onClick.Invoke();
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(record->iSEva);
    UIMgr::Instance()->OpenPanel("EvaPanel");
    EXPECT_TRUE(p->tip1->activeSelf()) << "a new showing starts at page 1";
    p->ChangStar1(2);
    p->btn_suggest->onClick.Invoke();
    EXPECT_TRUE(p->tip3->activeSelf());
    p->input->set_text("more tanks");
    p->btn_send->onClick.Invoke();
    EXPECT_TRUE(record->iSEva);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    // Still the one address from the five-star round; neither "later" nor the suggestion leads to
    // the store.
    EXPECT_EQ(opened.size(), 1u);
    EvaPanel::openUrl = savedOpen;
}

// ---- welfare ----

TEST_F(PopupsTest, WelfareDrawOfferAndItsDialogFlag) {
    // The popup keeps its dialog flag on this object, so it has to exist before the popup opens.
    GroupMgr* g = GameObject::Create("GroupMgr")->AddComponent<GroupMgr>();
    WelfarePanel* p = OpenPanel<WelfarePanel>("WelfarePanel");
    Step();
    EXPECT_TRUE(g->isWelfareDialog);
    // Draws below 50 offer type 2, and from 50 up type 1. The rows take both sides of that border
    // and the two ends, 0 and 100.
    struct Case {
        int r, type;
    } cases[] = {{0, 2}, {49, 2}, {50, 1}, {100, 1}};
    for (Case c : cases) {
        p->ShowOffer(c.r);
        EXPECT_EQ(p->m_type, c.type) << c.r;
        EXPECT_EQ(p->img_1->activeSelf(), c.type == 1);
        EXPECT_EQ(p->img_2->activeSelf(), c.type == 2);
    }
    p->OnFree();
    EXPECT_EQ(shows, 0) << "no video ready: nothing";
    videoReady = true;
    p->OnFree();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(AndroidCallGame::adsEventType, 6);
    EXPECT_TRUE(p->gameObject()->activeSelf()) << "no reward arrives for it";
    p->btn_close->onClick.Invoke();
    EXPECT_FALSE(p->gameObject()->activeSelf());
    // Closing must clear the flag: while it is set, the 3D pickup does not appear.
    EXPECT_FALSE(g->isWelfareDialog);
}

TEST_F(PopupsTest, PickupAppearsDriftsAndGoesHeldWhileAWelfareRuns) {
    GroupMgr* g = GameObject::Create("GroupMgr")->AddComponent<GroupMgr>();
    GameObject* proto = Resources::Load<GameObject>("Group/PropsBuff");
    ASSERT_NE(proto, nullptr);
    GameObject* go = Instantiate(proto);
    PropsBuff* b = go->GetComponent<PropsBuff>();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->appearTime, 60.0f);
    // Both times are cut from their defaults before the first frame, so that the whole cycle fits
    // in a few seconds of stepping.
    b->appearTime = 3.0f;
    b->disappearTime = 2.0f;
    Step();
    EXPECT_EQ(go->transform()->localPosition(), PropsBuff::PARKED);
    StepSeconds(2.9);
    EXPECT_FALSE(b->isAppear);
    StepSeconds(0.2);
    EXPECT_TRUE(b->isAppear);
    EXPECT_LT(go->transform()->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, -10.0f);
    // Held while a welfare effect runs.
    g->isWelfare = true;
    // Longer than the 2 s the pickup normally stays, so without the hold it would be gone by now.
    StepSeconds(5.0);
    EXPECT_TRUE(b->isAppear);
    EXPECT_GT(go->transform()->localPosition().x, 0.0f) << "it keeps drifting";
    g->isWelfare = false;
    // The hold stopped the countdown. About 0.1 s had passed before it, so 1.7 s more makes 1.8 of
    // 2 and the pickup is still there; another 0.4 s takes it past the end.
    StepSeconds(1.7);
    EXPECT_TRUE(b->isAppear);
    StepSeconds(0.4);
    EXPECT_FALSE(b->isAppear);
    EXPECT_EQ(go->transform()->localPosition(), PropsBuff::PARKED);
    g->isWelfareDialog = true;
    // More than three times the 3 s waiting time, yet the pickup stays parked while the welfare
    // dialog flag is set.
    StepSeconds(10.0);
    EXPECT_FALSE(b->isAppear);
}

TEST_F(PopupsTest, PickupTapOpensTheWelfarePopupOnlyAfterTheGuideAndNotOverAWidget) {
    GameObject::Create("GroupMgr")->AddComponent<GroupMgr>();
    GameObject* go = Instantiate(Resources::Load<GameObject>("Group/PropsBuff"));
    PropsBuff* b = go->GetComponent<PropsBuff>();
    Step();
    struct Case {
        // The case that opens the popup comes last, because nothing in the loop takes the popup
        // off the stack again.
        bool guideDone, overUI, opens;
    } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (Case c : cases) {
        record->isCommonGuide = c.guideDone;
        // Shown directly for each case, without waiting for the timer.
        b->Appear();
        b->OnTap(c.overUI);
        // A tap that is accepted also puts the pickup away; a refused one leaves it in view.
        EXPECT_EQ(!b->isAppear, c.opens);
        BasePanel* w = UIMgr::Instance()->GetPanel("WelfarePanel");
        bool open = false;
        // Being on the stack is what counts as open here, not merely that the panel object exists.
        for (auto& s : UIMgr::Instance()->PanelStack()) open |= s.get() == w;
        EXPECT_EQ(open, c.opens);
    }
}

}  // namespace
