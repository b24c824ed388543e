// The merge board: preparation, the scripted finger's merges, swaps, moves and recycling, the
// new top levels and their popups, the guide's tanks, the hints, the way back from a battle,
// gift boxes and the income tickers.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "framework/camera/TaskelSmoothUi3DCamera.h"
#include "merge/Drag.h"
#include "framework/core/GameClock.h"
#include "framework/resources/EffectMgr.h"
#include "framework/ui/UIMgr.h"

using namespace engine;

namespace {

using vt_test::BoardTest;

// Gives the current showcase without ownership. It reads the field anew on each call, so a test
// that needs the old showcase after a level-up must keep the pointer beforehand.
GameObject* Showcase(GroupMgr* g) { return g->showCarObj.get(); }

TEST_F(BoardTest, InitFitsTheViewAndPlacesTheRecordedBoard) {
    // The expected views fit 10 x (height / width) / (16 / 9), never less than 10. For 720x1440
    // that is 10 x 2 / 1.778 = 11.25; 1200x1600 is wider than 9:16, so it stays at 10.
    struct View {
        int w, h;
        float view;
    } views[] = {{720, 1440, 11.25f}, {1200, 1600, 10.0f}, {540, 960, 10.0f}};
    for (const View& v : views) {
        Screen::SetResolution(v.w, v.h);
        g->Init();
        EXPECT_FLOAT_EQ(g->camView, v.view) << v.w << "x" << v.h;
    }
    Screen::SetResolution(540, 960);
    EXPECT_EQ(EventMgr::HandlerCount(EventName::GROUP_SHOW_BOX), 1) << "prepared again, it hears each event once";

    // A record level of 0 is read as 1; a slot outside -1..25 is empty.
    vt_test::LogCapture logs;
    Prepare({2, 0, -1, 26, 25, -7}, 0);
    EXPECT_EQ(GroupMgr::level, 1);
    ASSERT_NE(Showcase(g), nullptr);
    EXPECT_EQ(Showcase(g)->name(), "Player1(Clone)");
    EXPECT_FALSE(Showcase(g)->GetComponent<BoxCollider>()->enabled()) << "the showcase takes no finger";
    EXPECT_FALSE(Showcase(g)->transform()->GetChild(0)->gameObject()->activeSelf()) << "nor its shadow";
    EXPECT_EQ(Showcase(g)->GetComponentsInChildren<TaskelSmoothUi3DCamera>().size(), 1u) << "it turns";
    // The 26 in slot 3 and the -7 in slot 5 have become 0 in the record itself, while -1 stays
    // because it marks a box.
    EXPECT_EQ(Slots(), (std::vector<int>{2, 0, -1, 0, 25, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(logs.Contains("slot 3 held 26"));
    ASSERT_TRUE(g->carDatas[0].carObject);
    EXPECT_EQ(g->carDatas[0].carObject->name(), "Player2(Clone)");
    EXPECT_EQ(g->carDatas[0].carObject->GetComponent<Drag>()->index, 0);
    EXPECT_EQ(g->carDatas[0].carObject->transform()->position(), g->carDatas[0].panelPos);
    EXPECT_EQ(g->carDatas[2].carObject->name(), "box(Clone)");
    EXPECT_TRUE(g->carDatas[0].levelObj->activeSelf());
    EXPECT_EQ(g->carDatas[4].levelText->text, "25");
    EXPECT_FALSE(g->carDatas[1].levelObj->activeSelf());
    // Rows of carList are indexed by level minus one, so top level 1 reads row 0.
    EXPECT_EQ(Record().offlineGold, g->carList[0].Online);
    Prepare({2, 0, -1}, 0);
    int standing = 0;
    // Counts the tanks standing under the board. The showcase is a Player1 clone here, so it
    // cannot be mistaken for the level 2 tank of slot 0.
    for (Transform* t : g->transform()->children()) standing += t->gameObject()->name() == "Player2(Clone)";
    EXPECT_EQ(standing, 1) << "a second preparation takes the first board down";
}

TEST_F(BoardTest, InitPutsTheCameraOnTheBoardOrStartsTheBattle) {
    Prepare({1}, 3, true);
    Camera* cam = Camera::main();
    EXPECT_EQ(cam->transform()->position(), g->cam_group);
    EXPECT_NEAR(cam->transform()->eulerAngles().x, 28.0f, 1e-3);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 10.0f);
    Run(0.2);
    EXPECT_EQ(Heard(EventName::START_CHAPTER), 0);

    Record().isFirstGame = false;
    // Init is called directly because Prepare would clear the START_CHAPTER event that this call
    // sends. Once the record says it is no longer the first game, Init goes straight to the battle
    // view.
    g->Init();
    EXPECT_EQ(cam->transform()->position(), Vector3(0, 5, -15));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
    EXPECT_EQ(Heard(EventName::START_CHAPTER), 1);
}

TEST_F(BoardTest, TheFingerMergesSwapsMovesRecyclesAndSendsHome) {
    Box::drawPause = [](float, float) { return 60.0f; };  // the box stays shut throughout
    // The steps below share this one board: each row's expected slots are the starting slots of
    // the next, so changing or reordering a row affects those after it. The top level of 10 keeps
    // the merge to level 4 from being a new top.
    Prepare({3, 3, 10, 0, -1, 10, 0, 0, 0, 0, 25, 25}, 10);
    GameObject* a = g->carDatas[0].carObject.get();
    GameObject* b = g->carDatas[1].carObject.get();
    // Taken after Prepare and before the first merge, so the later difference counts just the two
    // level 3 tanks given back.
    const int idle3 = CarObjectPool::pool.IdleCount("Player3(Clone)");
    struct Step {
        int from, to;  // to: a slot, -1 the bin, -2 nowhere
        std::vector<int> after;
        int saves;
        const char* sound;
    } steps[] = {
        {0, 1, {0, 4, 10, 0, -1, 10, 0, 0, 0, 0, 25, 25}, 1, "hechengAudio"},  // merge
        {1, 2, {0, 10, 4, 0, -1, 10, 0, 0, 0, 0, 25, 25}, 1, nullptr},         // swap
        {2, 3, {0, 10, 0, 4, -1, 10, 0, 0, 0, 0, 25, 25}, 1, nullptr},         // move
        {5, 4, {0, 10, 0, 4, -1, 10, 0, 0, 0, 0, 25, 25}, 0, nullptr},         // a box: back
        {10, 11, {0, 10, 0, 4, -1, 10, 0, 0, 0, 0, 25, 25}, 0, nullptr},       // two at the top
        {3, -1, {0, 10, 0, 0, -1, 10, 0, 0, 0, 0, 25, 25}, 1, "huishouAudio"},  // recycled
        {1, -2, {0, 10, 0, 0, -1, 10, 0, 0, 0, 0, 25, 25}, 0, nullptr},        // dropped off the board
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << " -> " << s.to);
        heard.clear();
        AudioSystem::recording()->ClearEvents();
        const int gold = Record().gold;
        // The tank is remembered before the drag, since afterwards its old slot may be empty or
        // hold another tank.
        GameObject* mover = g->carDatas[s.from].carObject.get();
        ASSERT_NE(mover, nullptr);
        Vector2 to = s.to >= 0 ? PadPoint(s.to)
                     : s.to == -1 ? Screen(g->btnDelete->transform()->position())
                                  : Screen(Vector3(g->carDatas[0].panelPos.x, -0.65f, g->carDatas[0].panelPos.z + 5.0f));
        // The target is a slot's pad, the bin, or a point 5 units deeper than slot 0 that lies off
        // the board.
        DragTo(TankPoint(s.from), to);
        EXPECT_EQ(Slots(), s.after);
        EXPECT_EQ(Heard(EventName::SAVE_GAME), s.saves);
        if (s.sound) EXPECT_TRUE(SoundPlayed(s.sound));
        EXPECT_FALSE(PanelOpen("MaxUpPanel"));
        // Whatever the outcome of the drop, the tank must be back on layer 0, or it would go on
        // being treated as one in the finger's hand.
        EXPECT_EQ(mover->layer(), 0) << "off the drag layer";
        if (s.to == -1) {
            // The recycled tank is level 4, and its row is 4 - 1 = 3.
            EXPECT_EQ(Record().gold - gold, g->carList[3].cost) << "the row's cost back";
            EXPECT_TRUE(CarObjectPool::pool.IsIdle(mover));
            EXPECT_FALSE(g->carDatas[3].carObject) << "the emptied slot forgets its tank";
        } else if (s.after[s.from] != 0) {
            // Sent home, swapped or untouched: every tank stands on its own pad.
            for (int i = 0; i < GroupMgr::kSlots; ++i)
                if (GameObject* o = g->carDatas[i].carObject.get()) {
                    EXPECT_EQ(o->transform()->position(), g->carDatas[i].panelPos) << "slot " << i;
                    // A swap must also exchange the indexes kept in the Drag components, or the
                    // next pickup would name the wrong slot. The guard passes over an occupant
                    // without a Drag.
                    if (Drag* d = o->GetComponent<Drag>()) EXPECT_EQ(d->index, i);
                }
        }
        // Slots 10 and 11 both hold 25, the highest level, so the pair is refused with a tip and
        // neither tank changes.
        if (s.from == 10) EXPECT_EQ(Tips("Is already the max level"), 1);
    }
    // The merge took both level-3 tanks back and stood a level 4 in slot 1.
    EXPECT_TRUE(CarObjectPool::pool.IsIdle(a));
    EXPECT_TRUE(CarObjectPool::pool.IsIdle(b));
    EXPECT_EQ(CarObjectPool::pool.IdleCount("Player3(Clone)"), idle3 + 2);

    // Two tens make a new top level: both popups.
    heard.clear();
    // The pointer is kept before the merge because the level 11 tank takes over the showcase.
    GameObject* ten = Showcase(g);
    DragSlot(1, 5);
    EXPECT_EQ(Slots()[5], 11);
    EXPECT_EQ(Slots()[1], 0);
    EXPECT_EQ(GroupMgr::level, 11);
    EXPECT_EQ(Record().level, 11);
    EXPECT_TRUE(PanelOpen("MaxUpPanel"));
    EXPECT_TRUE(PanelOpen("EvaPanel"));
    EXPECT_EQ(Heard(EventName::SAVE_GAME), 1);
    EXPECT_EQ(Showcase(g)->name(), "Player11(Clone)");
    // The old showcase went back whole: collider, shadow, no turn.
    ASSERT_NE(ten, nullptr);
    // The pooled tank may next stand on the board, so what was switched off or added for the
    // showcase must be undone: a disabled collider would leave it deaf to the finger, and a
    // leftover camera component would keep it turning.
    EXPECT_TRUE(CarObjectPool::pool.IsIdle(ten));
    EXPECT_TRUE(ten->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(ten->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(ten->GetComponent<TaskelSmoothUi3DCamera>(), nullptr);
}

TEST_F(BoardTest, NewTopLevelsOpenTheirPopups) {
    // Each case makes a tank one above the current top. In these cases MaxUpPanel follows a made
    // tank but not a bought one, and EvaPanel needs level 11 and a player who has not rated yet.
    struct Case {
        int made;
        bool rated;
        bool bought;
        bool maxUp, eva;
    } cases[] = {
        {5, false, false, true, false}, {11, false, false, true, true}, {11, true, false, true, false},
        {12, false, false, true, false}, {12, false, true, false, false},
    };
    Prepare({}, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.made << (c.rated ? " rated" : "") << (c.bought ? " bought" : ""));
        // Both panels are closed first, since one left open by the previous case would count for
        // this one.
        UIMgr::Instance()->ClosePanel("MaxUpPanel");
        UIMgr::Instance()->ClosePanel("EvaPanel");
        // The top level is held both in GroupMgr and in the record, so both are set to one below
        // the tank about to be made.
        GroupMgr::level = c.made - 1;
        Record().level = c.made - 1;
        Record().iSEva = c.rated;
        Record().groupLevel[0] = 0;
        if (c.bought)
            g->AddCarByShop(0, c.made);
        else
            g->AddCar(0, c.made);
        EXPECT_EQ(Record().groupLevel[0], c.made);
        EXPECT_EQ(PanelOpen("MaxUpPanel"), c.maxUp);
        EXPECT_EQ(PanelOpen("EvaPanel"), c.eva);
        EXPECT_EQ(GroupMgr::level, c.bought ? c.made - 1 : c.made);
        // Clearing the record's slot does not remove the tank, so it is parked here before the
        // next case puts another in slot 0.
        if (GameObject* o = g->carDatas[0].carObject.get()) CarObjectPool::Instance()->Return(o);
    }
}

TEST_F(BoardTest, BusySlotsAndStaleTargetsNeverTakeADrop) {
    Prepare({3, 3, 3, -1}, 10);
    // While slots 0 and 1 merge, a third tank can make neither its target.
    g->carDatas[0].status = g->carDatas[1].status = true;
    // Slots 1 and 2 both hold level 3, so this would be a merge if slot 1 were not busy.
    DragSlot(2, 1);
    EXPECT_EQ(Slots(), (std::vector<int>{3, 3, 3, -1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Slot 4 is empty, so a tank that could be picked up would have moved there; the unchanged 3
    // shows that the drag never began.
    DragSlot(0, 4);
    EXPECT_EQ(Slots()[0], 3) << "a merging tank is not picked up";
    g->carDatas[0].status = g->carDatas[1].status = false;

    // Dropped on the box it goes home; the box opens; the next drop off every trigger goes home too.
    DragSlot(2, 3);
    EXPECT_EQ(Slots()[2], 3);
    EXPECT_EQ(Slots()[3], -1);
    GameObject* box = g->carDatas[3].carObject.get();
    // The event carries the slot's index, and the box there is replaced at once by the tank it
    // held, without waiting for its wobbles.
    EventMgr::DispachEvent(EventName::GROUP_SHOW_BOX, 3);
    EXPECT_EQ(Slots()[3], GroupMgr::BoxContent(10));
    EXPECT_TRUE(CarObjectPool::pool.IsIdle(box)) << "the opened box is parked";
    const auto before = Slots();
    // The last drag ended over slot 3, which now holds a tank. If that target were still
    // remembered, this drop in the open would act on slot 3, so the whole board is compared.
    DragTo(TankPoint(2), Screen(Vector3(g->carDatas[0].panelPos.x, -0.65f, g->carDatas[0].panelPos.z + 5.0f)));
    EXPECT_EQ(Slots(), before);
    EXPECT_EQ(g->carDatas[2].carObject->transform()->position(), g->carDatas[2].panelPos);
}

TEST_F(BoardTest, TheGuidesTanksFillTheFirstEmptySlots) {
    // This must be set before Prepare, because Init reads it to decide whether to open the guide
    // and then sets it to true.
    Record().isCommonGuide = false;
    vt_test::LogCapture logs;
    Prepare({1, 0, 1}, 1);
    ASSERT_TRUE(g->isGuide);
    bool guideOpen = false;
    for (const auto& panel : UIMgr::Instance()->PanelStack())
        guideOpen |= panel && panel->TypeName() == "GroupGuidePanel" && panel->gameObject()->activeInHierarchy();
    EXPECT_TRUE(guideOpen) << "the guide's panel is open";
    EXPECT_TRUE(Record().isCommonGuide);
    // The two calls fill the gaps in order: slot 1 first, then slot 3, as slot 2 is taken. Step 2
    // of the guide is announced once, not once per tank.
    g->AddCar();
    g->AddCar();
    EXPECT_EQ(Slots(), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(guideSteps, std::vector<int>{2});
    EXPECT_EQ(Heard(EventName::SAVE_GAME), 2);
    for (int i = 4; i < GroupMgr::kSlots; ++i) g->AddCar();
    EXPECT_EQ(Tips("Not enough space"), 0);
    g->AddCar();
    EXPECT_EQ(Tips("Not enough space"), 1) << "a full board takes no more";
    // Two tanks and then eight for slots 4 to 11 make ten; the refused eleventh call is not
    // counted.
    EXPECT_EQ(g->GuideCarCount, 10);
}

TEST_F(BoardTest, HintsPointAtTheLowestPairOrThePlayButton) {
    // The lowest level with two tanks wins, and its first two slots are given: {7, 4, 0, 7, 4, 25,
    // 25} yields the fours in slots 1 and 4, not the sevens. A pair of 25s cannot merge and is
    // passed over.
    struct Case {
        std::vector<int> slots;
        int a, b;
    } cases[] = {
        {{7, 4, 0, 7, 4, 25, 25}, 1, 4}, {{25, 25, 3}, -1, -1}, {{6, 2, 6, 2, 2}, 1, 3}, {{}, -1, -1},
    };
    for (const Case& c : cases) {
        // Both start at 0, a valid slot, so the expected -1 proves that FindPair writes its
        // outputs even when it finds nothing.
        int a = 0, b = 0;
        EXPECT_EQ(GroupMgr::FindPair(c.slots, a, b), c.a >= 0);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
    // On the board the routine waits its second, then shows the pair.
    Prepare({7, 4, 0, 7, 4, 25, 25}, 9);
    Run(0.9);
    EXPECT_EQ(Heard(EventName::HAND_GROUP), 0);
    Run(0.2);
    ASSERT_EQ(handGroup.size(), 2u);
    EXPECT_EQ(handGroup[0], g->carDatas[1].panelPos);
    EXPECT_EQ(handGroup[1], g->carDatas[4].panelPos);
    EXPECT_TRUE(g->carDatas[1].effObj->activeSelf());
    // Nothing to merge: the Play button.
    Prepare({25, 25, 3}, 9);
    Run(1.1);
    EXPECT_EQ(Heard(EventName::HAND_CLICK), 1);
    // Prepare cleared heard but left handGroup filled from the pair above, so the events are
    // counted here instead.
    EXPECT_EQ(Heard(EventName::HAND_GROUP), 0);
    // From level 10 on there are no hints.
    Prepare({3, 3}, 10);
    Run(1.5);
    EXPECT_EQ(Heard(EventName::HAND_GROUP) + Heard(EventName::HAND_CLICK), 0);
}

TEST_F(BoardTest, BackFromABattleAndOffToTheNext) {
    Prepare({1}, 12);
    BattleModel* model = BattleModel::Instance();
    struct Case {
        // A win moves to the next stage, and from a tenth stage to the first of the next hundred:
        // 110 becomes 201. At 510 a win stays put, and a loss repeats the same stage.
        int result, from, to;
    } cases[] = {{1, 104, 105}, {1, 110, 201}, {1, 510, 510}, {0, 207, 207}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.result << " at " << c.from);
        model->SetChapter(c.from);
        model->TotalScore = 50.0f;
        g->GoGroup(c.result);
        EXPECT_EQ(model->Chapter(), c.to);
        EXPECT_FALSE(g->isPlay);
        EXPECT_TRUE(g->isTurn);
        // The score was set to 50 above, so 0 shows that a loss cleared it.
        if (c.result != 1) EXPECT_EQ(model->TotalScore, 0.0f);
    }
    Run(3.0);
    EXPECT_FALSE(g->isTurn) << "the camera arrived";
    EXPECT_EQ(Camera::main()->transform()->position(), g->cam_group);

    // The two fog values differ on purpose: the 33 found at the end can only have been copied from
    // g->fogstart on the way to the battle.
    RenderSettings::fogStartDistance = 1.0f;
    g->fogstart = 33.0f;
    heard.clear();
    g->Play();
    Run(3.0);
    EXPECT_EQ(Heard(EventName::START_CHAPTER), 1);
    EXPECT_EQ(Camera::main()->transform()->position(), g->cam_play);
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 33.0f);
}

TEST_F(BoardTest, BoxesHoldATankByTheTopLevelAndOpenOnTheirFifthWobble) {
    // Each pair is the top level and the level of the tank inside. The result stays at 1 for the
    // low tops and stops at 11 for the highest.
    const std::pair<int, int> content[] = {{3, 1}, {7, 1}, {8, 2}, {9, 3}, {13, 5}, {16, 7}, {21, 9}, {24, 11}, {25, 11}};
    for (auto [top, lv] : content) EXPECT_EQ(GroupMgr::BoxContent(top), lv) << "top " << top;

    Box::drawPause = [](float, float) { return 2.2f; };
    Prepare({0, 0, -1}, 3);
    const double t0 = Time::timeAsDouble();
    while (Slots()[2] == -1 && Time::timeAsDouble() - t0 < 30.0) App::Step(1.0 / 60.0);
    // The first wobble comes at once, so the fifth comes after four pauses: 4 x 2.2 = 8.8 s.
    EXPECT_NEAR(Time::timeAsDouble() - t0, 8.8, 0.05);
    EXPECT_EQ(Slots()[2], 1);
    EXPECT_TRUE(SoundPlayed("choujiangAudio"));

    // Set for the battle, the fifth wobble passes; the tenth opens it once the board is back.
    g->isPlay = true;
    g->CreateBox(3);
    EXPECT_EQ(Slots()[3], -1);
    // Nine seconds take the box past its fifth wobble at 8.8 s, which must leave it shut while
    // isPlay is set.
    Run(9.0);
    EXPECT_EQ(Slots()[3], -1);
    g->isPlay = false;
    // The 9 s already run are subtracted, so the time is measured from the box's creation. The
    // tenth wobble comes after nine pauses: 9 x 2.2 = 19.8 s.
    const double t1 = Time::timeAsDouble() - 9.0;
    while (Slots()[3] == -1 && Time::timeAsDouble() - t1 < 30.0) App::Step(1.0 / 60.0);
    EXPECT_NEAR(Time::timeAsDouble() - t1, 19.8, 0.05);

    // A tap opens a box at once, also while set for the battle.
    g->isPlay = true;
    g->CreateBox(5);
    Run(0.3);
    ScriptedInput::Play(InputScript().Tap(Screen(g->carDatas[5].panelPos + Vector3(0, 0.5f, 0))).Wait(2));
    Run(0.1);
    EXPECT_EQ(Slots()[5], GroupMgr::BoxContent(GroupMgr::level));
    g->isPlay = false;

    // A box goes only into an empty slot, and only a box opens.
    vt_test::LogCapture logs;
    // Slot 3 now holds the level 1 tank from the opened box, so a new box must be refused and the
    // tank left in place.
    g->CreateBox(3);
    EXPECT_EQ(Slots()[3], 1);
    EXPECT_TRUE(logs.Contains("not empty"));
    GameObject* standing = g->carDatas[3].carObject.get();
    EventMgr::DispachEvent(EventName::GROUP_SHOW_BOX, 3);
    // The same pointer, not just the same level, shows that the tank was not replaced.
    EXPECT_EQ(g->carDatas[3].carObject.get(), standing);
    EXPECT_TRUE(logs.Contains("holds no box"));
}

TEST_F(BoardTest, IncomeTickersPayTheSlotsTankEveryFiveSeconds) {
    ShowGold::drawPause = [](float, float) { return 5.2f; };
    Prepare({}, 3);
    ShowGold* tick = nullptr;
    for (ShowGold* s : GameObject::Find("GroupScene")->GetComponentsInChildren<ShowGold>(true))
        if (s->index == 4) tick = s;
    ASSERT_NE(tick, nullptr);
    // The ticker started with the scene; line its next payout up from now.
    tick->act.Kill();
    // Level 6 reads row 5. A fixed income makes both the payout and its text predictable.
    g->carList[5].Online = 1234;
    Record().groupLevel[4] = 6;
    const int gold = Record().gold;
    tick->Payout();
    EXPECT_EQ(tick->text->text, "+ $1.23k");
    EXPECT_EQ(tick->text->color, Color(1, 1, 1, 1));
    EXPECT_EQ(Record().gold - gold, 1234);
    EXPECT_EQ(g->CarGold, 1234 + 0);

    EventMgr::DispachEvent(EventName::SHOE_WELFARE, 1);
    // The payout made by hand starts the pause, so the next one falls between 5.1 s and 5.3 s.
    Run(5.1);
    EXPECT_EQ(Record().gold - gold, 1234) << "not before 5.2 s";
    Run(0.2);
    EXPECT_EQ(Record().gold - gold, 1234 + 2468);
    // The offer doubles 1234 to 2468, and the text cuts off further digits instead of rounding:
    // 2.468 is shown as 2.46.
    EXPECT_EQ(tick->text->text, "+ $2.46k");
    EXPECT_GT(tick->text->color.g, tick->text->color.r + 0.3f) << "green under the offer";

    // An emptied slot earns nothing and keeps the rhythm.
    Record().groupLevel[4] = 0;
    // The payout due at about 10.4 s finds the slot empty and pays nothing, but must still set up
    // the next. With the tank back, the one at about 15.6 s pays 2468 again.
    Run(5.3);
    EXPECT_EQ(Record().gold - gold, 1234 + 2468);
    Record().groupLevel[4] = 6;
    Run(5.2);
    EXPECT_EQ(Record().gold - gold, 1234 + 2468 * 2);
}

TEST_F(BoardTest, InputsNeverWrittenAndShortListsDoNothing) {
    Prepare({1}, 3);
    vt_test::LogCapture logs;
    // A free level of 0 and a new level of 26 both lie outside 1 to 25, so each call must log and
    // leave the board as it was.
    g->freeLevel = 0;
    g->CreatFreeCar();
    g->upIndex = 0;
    g->newLevel = 26;
    g->UpdateCar();
    EXPECT_EQ(Slots()[0], 1);
    EXPECT_EQ(Slots()[1], 0);
    EXPECT_TRUE(logs.Contains("CreatFreeCar"));
    EXPECT_TRUE(logs.Contains("UpdateCar"));

    g->carList.resize(2);
    const int gold = Record().gold;
    // Level 5 needs row 4, but the list was cut to two rows. No cost can be looked up, so no gold
    // is paid.
    g->DeleteCar(0, 5);
    EXPECT_EQ(Record().gold, gold);
    EXPECT_TRUE(logs.Contains("no QualityConfig row for level 5"));

    // The record level is clamped whatever the GM panel stored.
    Record().level = 99;
    g->Init();
    EXPECT_EQ(GroupMgr::level, 25);
}

TEST_F(BoardTest, ThePoolParksATankReturnedMidTweenForGood) {
    Prepare({}, 3);
    CarObjectPool* pool = CarObjectPool::Instance();
    GameObject* t = pool->Get("Player7", "");
    ASSERT_NE(t, nullptr);
    t->transform()->set_position(Vector3(0, 0, -40));
    Tweens::Move(t->transform(), Vector3(3, 0, -40), 0.5f);
    // The tank is returned 0.1 s into a 0.5 s move. If Return left the tween alive, it would drag
    // the parked tank away during the 0.6 s that follow.
    Run(0.1);
    pool->Return(t);
    pool->Return(t);
    // A tank listed twice as idle could be handed out for two slots at once.
    EXPECT_EQ(CarObjectPool::pool.IdleCount("Player7(Clone)"), 1) << "a second return does nothing";
    Run(0.6);
    EXPECT_EQ(t->transform()->position(), ClonePool::Parking());
    // A reused box wobbles on one chain only.
    Box::drawPause = [](float, float) { return 2.0f; };
    GameObject* b = pool->Get("box", "");
    Box* box = b->GetComponent<Box>();
    box->Init(5);
    box->Init(5);
    Run(2.1);
    // With a pause of 2 s one chain wobbles at 0 and 2 s, making two. If the second Init left the
    // first chain running, the count would be higher.
    EXPECT_EQ(box->boxCount, 2);
}

}  // namespace

namespace {

using vt_test::BoardTest;

TEST_F(BoardTest, BoardButtonsAnswerOnlyPastTheGuide) {
    Prepare({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 3);
    GameObject* play = g->btnPlay.get();
    ASSERT_NE(play, nullptr);
    const Vector2 at = Screen(play->transform()->position() + Vector3(0, 0.3f, 0));
    // Before the first battle's guide ends the button is dead.
    Record().isCommonGuide = false;
    ScriptedInput::Play(InputScript().Tap(at).Wait(3));
    Run(0.2);
    EXPECT_FALSE(g->isPlay);
    Record().isCommonGuide = true;
    // Press and release are separate scripts, so the grown button can be measured while the finger
    // is still down.
    ScriptedInput::Play(InputScript().Press(at).Wait(3));
    Run(0.1);
    EXPECT_GT(play->transform()->localScale().x, 1.05f) << "pressed, it grows";
    ScriptedInput::Play(InputScript().Release().Wait(2));
    Run(0.4);
    EXPECT_TRUE(g->isPlay);
    EXPECT_TRUE(SoundPlayed("btnAudio"));
    EXPECT_NEAR(play->transform()->localScale().x, 1.0f, 1e-3) << "and shrinks back";
    Run(3.0);
    EXPECT_EQ(Heard(EventName::START_CHAPTER), 1) << "the camera reached the battle";

    // Add on a full board: the tip.
    g->isPlay = false;
    // The view is put back by hand because the battle moved the camera, and the finger's point for
    // the Add button is worked out through that camera.
    Camera::main()->transform()->set_position(g->cam_group);
    Camera::main()->transform()->set_eulerAngles(Vector3(28, 0, 0));
    Camera::main()->fieldOfView = g->camView;
    BattleControl::SetGameState(BattleModel::GAME_STATE::HOME);
    HideMenus();
    const Vector2 add = Screen(g->btnAdd->transform()->position() + Vector3(0, 0.3f, 0));
    ScriptedInput::Play(InputScript().Tap(add).Wait(3));
    Run(0.2);
    EXPECT_EQ(Tips("Not enough space"), 1);
}

TEST_F(BoardTest, TheShopsRedDotShowsWhatTheGoldBuys) {
    Prepare({}, 3);
    const int cost1 = g->carList[0].cost;
    struct Case {
        int top, gold;
        std::vector<int> bought;
        bool dot;
    } cases[] = {
        {4, 1000000, {}, false},          // nothing is for sale below top level 5
        {5, cost1, {}, true},             // level 1 at its cost
        {5, cost1 - 1, {}, false},
        {5, cost1, {1}, true},            // the second costs the same
        {5, cost1 + 7, {2}, false},       // the third 8 more
        {5, cost1 + 8, {2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top << ", gold " << c.gold);
        Record().level = c.top;
        Record().gold = c.gold;
        // The list holds purchases per level, level 1 first, so {2} means two level 1 tanks
        // already bought.
        Record().carLevelCount.assign(c.bought.begin(), c.bought.end());
        // HasShopCar also switches the dot as it answers, so it must be called before the dot is
        // read; no frame runs in between.
        EXPECT_EQ(g->HasShopCar(), c.dot);
        EXPECT_EQ(g->point->activeSelf(), c.dot);
    }
}

TEST_F(BoardTest, TheFreeTankAndTheFirstDaysTopLevelAreRecorded) {
    Prepare({1, 0, 1}, 3);
    g->freeLevel = 3;
    Record().carLevelCount.clear();
    g->CreatFreeCar();
    // The free tank goes to the first empty slot, the gap at slot 1.
    EXPECT_EQ(Slots()[1], 3);
    EXPECT_EQ(Record().carLevelCount, (List<int>{0, 0, 1})) << "grown with zeros before the write";
    EXPECT_EQ(Record().addCarCount, 1);
    EXPECT_EQ(GroupMgr::level, 3) << "a free tank is no new top level";

    // On the first login day a new top level raises the day's record; later days do not.
    GameClock::SetNow([] { return LocalDateTime{2026, 5, 4, 12, 0, 0}; });
    Record().loginDay = "2026-05-04";
    Record().overLevel = 3;
    g->AddCar(3, 4);
    EXPECT_EQ(Record().overLevel, 4);
    Record().loginDay = "2026-05-03";
    g->AddCar(4, 5);
    EXPECT_EQ(Record().overLevel, 4);
    // On the later day the top level itself still rises to 5; only the day's record stays at 4.
    EXPECT_EQ(Record().level, 5);
    // The clock function is shared beyond this test, so the fixed one is taken out again.
    GameClock::SetNow(nullptr);
}

TEST_F(BoardTest, TheNewLevelCelebrationPlaysItsFrost) {
    Prepare({}, 3);
    EventMgr::DispachEvent(EventName::SHOW_UP_EFFECT);
    // The effect is looked up by name while it still plays under the board, and the pointer is
    // kept to find it again in the pool.
    Transform* fx = g->transform()->Find("eff_frostEnchant(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->position().z, -30.0f, 1e-3);
    EXPECT_NEAR(fx->localScale().x, 1.2f, 1e-3);
    Run(4.2);
    EXPECT_TRUE(EffectMgr::pool.IsIdle(fx->gameObject())) << "back in the pool after 4 s";
}

}  // namespace
